// Saves that survive a kill: a child process saves a dataset file (and a PDF
// report) over an existing one in a loop, through the code the windows and
// the command line save with, and is killed with SIGKILL at random moments.
// Afterwards the file is always one complete version, never empty or
// partial, no temporary file is left in the folder, and the next save works.
//
// VESTRIN_KILL_ROUNDS sets the number of kills per kind (default 1000 for
// the dataset, 200 for the PDF, whose child takes far longer to start).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <random>
#include <thread>

#include "AtomicFile.h"
#include "Report.h"
#include "SaveLoopVersions.h"

namespace {

int Rounds(int defaultRounds) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("VESTRIN_KILL_ROUNDS", &ok);
  return ok && n > 0 ? n : defaultRounds;
}

// Which version `bytes` is (0 old, 1 new), or -1 for anything else.
using Classifier = std::function<int(const QByteArray& bytes)>;

struct KillStats {
  int rounds = 0;
  int old = 0;
  int fresh = 0;
  int savingLeft = 0;  // kills that left the finished content under its saving name
  double meanSaveMs = 0;
};

// Runs `rounds` kills of the child saving `kind` over `target`.
KillStats KillWhileSaving(const QString& kind, const QString& target, int rounds,
                          const Classifier& classify) {
  std::mt19937 random(20261214);
  KillStats stats;
  double intervalSum = 0;
  int intervals = 0;
  const QString folder = QFileInfo(target).absolutePath();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(SAVE_LOOP_CHILD), {kind, target});
    if (!child.waitForStarted(10000)) {
      ADD_FAILURE() << "child did not start";
      return stats;
    }
    // Two completed saves give the pace; then the kill lands anywhere within
    // the next two saves.
    QElapsedTimer pace;
    int dots = 0;
    qint64 firstDotMs = 0;
    while (dots < 2) {
      if (!child.waitForReadyRead(20000)) {
        ADD_FAILURE() << "child stopped saving: " << child.exitCode();
        return stats;
      }
      const int got = static_cast<int>(child.readAll().count('.'));
      if (dots == 0 && got > 0) {
        pace.start();
        dots = got;
        continue;
      }
      dots += got;
      firstDotMs = pace.elapsed();
    }
    const double saveMs = std::max(0.05, static_cast<double>(firstDotMs) / (dots - 1));
    intervalSum += saveMs;
    ++intervals;
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(2000 * saveMs));
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    child.kill();  // SIGKILL
    child.waitForFinished(10000);

    QFile file(target);
    if (!file.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "the file is gone";
      return stats;
    }
    const int version = classify(file.readAll());
    if (version == -1) {
      ADD_FAILURE() << "the file is neither the old nor the new version";
      return stats;
    }
    (version == 0 ? stats.old : stats.fresh)++;
    // A kill between naming the finished content and renaming it leaves that
    // name, complete; the next save removes it first.
    QStringList left =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString saving = QFileInfo(SavingFileName(target)).fileName();
    if (left.removeOne(saving)) {
      ++stats.savingLeft;
      QFile named(SavingFileName(target));
      if (!named.open(QIODevice::ReadOnly) || classify(named.readAll()) == -1) {
        ADD_FAILURE() << "an incomplete file was left under " << saving.toStdString();
        return stats;
      }
    }
    if (left != QStringList{QFileInfo(target).fileName()}) {
      ADD_FAILURE() << "files left in the folder: " << left.join(", ").toStdString();
      return stats;
    }
    ++stats.rounds;
  }
  stats.meanSaveMs = intervals ? intervalSum / intervals : 0;
  return stats;
}

TEST(KillDuringSave, DatasetFileIsAlwaysOneCompleteVersion) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath("Kessel_3.dat");
  const std::vector<uint8_t> versions[2] = {SaveLoopDataset(0), SaveLoopDataset(1)};
  ASSERT_NE(versions[0], versions[1]);
  ASSERT_EQ(WriteDatasetBytes(target, versions[0]), TDatasetWriteResult::Ok);
  const KillStats stats = KillWhileSaving("dataset", target, Rounds(1000), [&](const QByteArray& b) {
    for (int v = 0; v < 2; ++v)
      if (b == QByteArray(reinterpret_cast<const char*>(versions[v].data()),
                          static_cast<qsizetype>(versions[v].size())))
        return v;
    return -1;
  });
  // The next save is not tripped by anything the kills left, and cleans up.
  EXPECT_EQ(WriteDatasetBytes(target, versions[0]), TDatasetWriteResult::Ok);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Kessel_3.dat"});
  std::printf("%d kills: %d old, %d new, %d left under the saving name; a save took %.3f ms\n",
              stats.rounds, stats.old, stats.fresh, stats.savingLeft, stats.meanSaveMs);
}

TEST(KillDuringSave, PdfReportIsAlwaysOneCompleteVersion) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The two versions differ in length; the creation date in them does not.
  QTemporaryDir scratch;
  qint64 sizes[2] = {0, 0};
  for (int v = 0; v < 2; ++v) {
    const QString path = scratch.filePath(QString::number(v) + ".pdf");
    ASSERT_TRUE(WriteReportPdf(SaveLoopPage(v), path));
    sizes[v] = QFileInfo(path).size();
  }
  ASSERT_NE(sizes[0], sizes[1]);
  const QString target = dir.filePath("Kessel_3.pdf");
  ASSERT_TRUE(WriteReportPdf(SaveLoopPage(0), target));
  const KillStats stats = KillWhileSaving("pdf", target, Rounds(200), [&](const QByteArray& b) {
    if (!b.startsWith("%PDF-") || !b.trimmed().endsWith("%%EOF")) return -1;
    for (int v = 0; v < 2; ++v)
      if (b.size() == sizes[v]) return v;
    return -1;
  });
  EXPECT_TRUE(WriteReportPdf(SaveLoopPage(1), target));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Kessel_3.pdf"});
  std::printf("%d kills: %d old, %d new, %d left under the saving name; a save took %.3f ms\n",
              stats.rounds, stats.old, stats.fresh, stats.savingLeft, stats.meanSaveMs);
}

}  // namespace
