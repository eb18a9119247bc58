// vestrin-cli as a plant's scripts run it, on batches of different dataset
// files written by the models' codecs:
//   - `report` of 200 files with --jobs 1 and --jobs 2: reports per second
//     (goal: at least 100/s with two jobs on a 2-core machine) and the
//     largest PDF (goal: under 150 KB);
//   - `show --json` of 1,000 files in one call (goal: under 2 s), and as a
//     loop of 1,000 runs for comparison;
//   - peak memory (maximum resident set) of a one-job `report` of 200 and of
//     2,000 files: it must stay flat.
//
//   bench_cli [--files N] [--show-files N] [--rss-files N]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "CliDataset.h"
#include "DatasetFile.h"
#include "DeviceTable.h"
#include "ModelData.h"
#include "RecordHelpers.h"

extern char** environ;

namespace {

struct TResult {
  int ExitCode = -1;
  double Seconds = 0;
  long PeakKb = 0;  // of the program itself (not of its workers)
  // Processor time of the program and its workers: on a machine shared
  // with other work the wall-clock rate says little, this does.
  double CpuSeconds = 0;
};

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs vestrin-cli with stdout and stderr to /dev/null.
TResult RunCli(const QStringList& arguments) {
  std::vector<QByteArray> bytes{QByteArray(VESTRIN_CLI)};
  for (const QString& a : arguments) bytes.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const double cpuBefore = ChildrenCpuSeconds();
  QElapsedTimer timer;
  timer.start();
  pid_t pid = 0;
  TResult result;
  if (posix_spawn(&pid, VESTRIN_CLI, &actions, nullptr, argv.data(), environ) != 0) return result;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  posix_spawn_file_actions_destroy(&actions);
  result.Seconds = timer.nsecsElapsed() / 1e9;
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.PeakKb = usage.ru_maxrss;
  result.CpuSeconds = ChildrenCpuSeconds() - cpuBefore;
  return result;
}

// `count` different one-page datasets: every model but the characteristic
// page, each file with its own tag, serial number and output settings.
QStringList WriteDatasets(const QString& dir, int count) {
  QStringList files;
  for (int i = 0; i < count; ++i) {
    const int row = i % 7;
    TDeviceRecord r = DefaultRecord(row);
    SetFixedText(r.Messstelle, QStringLiteral("TT-%1").arg(1000 + i));
    r.SerialNo = 20260000u + unsigned(i);
    r.Firmware = 0x0312;
    r.Pc.Kennlinie = uint8_t(i / 7 % 2);
    r.Pc.Fehler = uint8_t(i / 14 % 2);
    r.Pc.EndTemp = 100.0f + float(i % 5) * 50.0f;
    const std::vector<uint8_t> image = DatasetImage(*ModelDataForRow(row), r);
    const QString path = QDir(dir).filePath(QStringLiteral("ds%1.dat").arg(i, 4, 10, QChar('0')));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
    files << path;
  }
  return files;
}

int Option(const QStringList& args, const char* name, int fallback) {
  const qsizetype at = args.indexOf(QString::fromLatin1(name));
  return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int files = Option(args, "--files", 200);
  const int showFiles = Option(args, "--show-files", 1000);
  const int rssFiles = Option(args, "--rss-files", 2000);
  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  QDir().mkpath(data);
  const QStringList datasets = WriteDatasets(data, std::max({files, showFiles, rssFiles}));
  if (datasets.isEmpty()) return 1;

  std::printf("vestrin-cli report, %d different one-page datasets\n", files);
  for (int jobs : {1, 2}) {
    const QString out = dir.filePath(QStringLiteral("out%1").arg(jobs));
    QDir().mkpath(out);
    const TResult r = RunCli(QStringList{"report", "--out-dir", out, "--jobs",
                                         QString::number(jobs), "--"} +
                             datasets.mid(0, files));
    qint64 largest = 0, total = 0;
    const QFileInfoList pdfs = QDir(out).entryInfoList({"*.pdf"}, QDir::Files);
    for (const QFileInfo& pdf : pdfs) {
      largest = std::max(largest, pdf.size());
      total += pdf.size();
    }
    std::printf("  --jobs %d: %.2f s, %.1f reports/s, %.1f ms processor time per report, exit %d, "
                "%lld PDFs, largest %.1f KB, mean %.1f KB\n",
                jobs, r.Seconds, files / r.Seconds, r.CpuSeconds * 1000 / files, r.ExitCode,
                static_cast<long long>(pdfs.size()), largest / 1024.0,
                pdfs.isEmpty() ? 0.0 : total / 1024.0 / double(pdfs.size()));
  }

  // show of a whole folder in one call (the goal), and for comparison the
  // same folder as a shell loop of one run per file.
  const QStringList shown = datasets.mid(0, showFiles);
  const TResult batch = RunCli(QStringList{"show", "--json"} + shown);
  std::printf("vestrin-cli show --json, %d files in one call: %.2f s (%.2f s CPU), exit %d\n",
              showFiles, batch.Seconds, batch.CpuSeconds, batch.ExitCode);
  QElapsedTimer showTimer;
  showTimer.start();
  int failures = 0;
  for (const QString& file : shown)
    if (RunCli({"show", "--json", file}).ExitCode != 0) ++failures;
  std::printf("vestrin-cli show --json, %d files (one run each): %.2f s, %d failed\n", showFiles,
              showTimer.nsecsElapsed() / 1e9, failures);

  if (rssFiles <= 0) return 0;
  std::printf("peak memory of report --jobs 1\n");
  for (int n : {files, rssFiles}) {
    const QString out = dir.filePath(QStringLiteral("rss%1").arg(n));
    QDir().mkpath(out);
    const TResult r =
        RunCli(QStringList{"report", "--out-dir", out, "--"} + datasets.mid(0, n));
    std::printf("  %5d files: %ld KB max RSS (%.2f s, exit %d)\n", n, r.PeakKb, r.Seconds,
                r.ExitCode);
  }
  {
    const TResult r = RunCli(QStringList{"report", "--combine", "-o", dir.filePath("all.pdf"),
                                         "--"} +
                             datasets.mid(0, rssFiles));
    std::printf("  %5d files --combine: %ld KB max RSS (%.2f s, exit %d, %.1f MB)\n", rssFiles,
                r.PeakKb, r.Seconds, r.ExitCode,
                QFileInfo(dir.filePath("all.pdf")).size() / 1048576.0);
  }
  return 0;
}
