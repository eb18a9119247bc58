#include "CliReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <algorithm>
#include <deque>
#include <future>
#include <span>
#include <utility>
#include <memory>
#include <vector>

#include "AtomicFile.h"
#include "CliDataset.h"
#include "CliStrings.h"
#include "ConfigReportPage.h"
#include "Report.h"

namespace {

constexpr int kCelsius = 0;
// Set in the environment of the worker processes of --jobs: they leave the
// summary to the parent.
constexpr char kWorkerVariable[] = "VESTRIN_CLI_REPORT_WORKER";
// PDFs waiting for their disk at most (their bytes are held meanwhile).
constexpr size_t kWritesInFlight = 16;

// The bar on a terminal: "[#####.....]  57/200  95.3/s  0:01 left". Redrawn
// in place; cleared before a message so that messages stay readable.
class TProgress {
 public:
  TProgress(QTextStream& err, bool enabled, int total)
      : err_(err), enabled_(enabled && total > 1), total_(total) {
    timer_.start();
  }
  void Done(int done) {
    done_ = done;
    Draw();
  }
  void Clear() {
    if (!enabled_ || !drawn_) return;
    err_ << '\r' << QString(width_, ' ') << '\r';
    err_.flush();
    drawn_ = false;
  }
  void Finish() { Clear(); }

 private:
  void Draw() {
    if (!enabled_) return;
    const double seconds = std::max(1e-3, timer_.elapsed() / 1000.0);
    const double rate = done_ / seconds;
    const int left = rate > 0 ? int((total_ - done_) / rate + 0.5) : 0;
    constexpr int kBar = 30;
    const int filled = total_ > 0 ? done_ * kBar / total_ : kBar;
    const QString line = QStringLiteral("[%1%2] %3/%4  %5/s  %6:%7 left")
                             .arg(QString(filled, '#'), QString(kBar - filled, '.'))
                             .arg(done_)
                             .arg(total_)
                             .arg(rate, 0, 'f', 1)
                             .arg(left / 60)
                             .arg(left % 60, 2, 10, QChar('0'));
    width_ = std::max(width_, int(line.size()));
    err_ << '\r' << line;
    err_.flush();
    drawn_ = true;
  }

  QTextStream& err_;
  bool enabled_;
  int total_;
  int done_ = 0;
  int width_ = 0;
  bool drawn_ = false;
  QElapsedTimer timer_;
};

// Where the PDF of `file` goes: DIR/name.pdf or beside the dataset.
QString TargetFor(const QString& file, const TCliArgs& args) {
  if (args.Files.size() == 1 && !args.ReportOut.isEmpty()) return args.ReportOut;
  const QFileInfo info(file);
  const QString name = info.completeBaseName() + QStringLiteral(".pdf");
  const QString dir = args.ReportOutDir.isEmpty() ? info.path() : args.ReportOutDir;
  return QDir(dir).filePath(name);
}

// A folder that must take the outputs: there and writable.
bool FolderWritable(const QString& dir) {
  const QFileInfo info(dir.isEmpty() ? QStringLiteral(".") : dir);
  return info.isDir() && info.isWritable();
}

struct TBatch {
  int Written = 0;
  int Skipped = 0;
  bool WriteFailed = false;
};

// A PDF handed to a writer thread: the file system's flush to disk takes
// longer than drawing the page, so several wait for their disk at once
// while the next pages are drawn.
struct TPendingWrite {
  QString Target;
  QString WriteError;  // the page's text for a failed write
  std::future<std::pair<bool, QString>> Result;  // ok, the system's reason
};

std::pair<bool, QString> WriteNow(const QString& target, const QByteArray& pdf) {
  QString reason;
  const bool ok = WriteFileAtomically(target, std::span(pdf.constData(), pdf.size()), &reason) ==
                  TAtomicWriteResult::Ok;
  return {ok, reason};
}

// Renders the files in this process.
TBatch RenderHere(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
                  QTextStream& out, QTextStream& err, TProgress& progress) {
  TBatch batch;
  TReportContext context;
  context.Background = QGuiApplication::palette().color(QPalette::Window);
  std::vector<TReportPage> combined;
  std::deque<TPendingWrite> pending;
  int done = 0;
  // Waits for the oldest write; false when it failed.
  auto finishOldest = [&] {
    TPendingWrite w = std::move(pending.front());
    pending.pop_front();
    const auto [ok, reason] = w.Result.get();
    if (!ok) {
      progress.Clear();
      TReportPage page;
      page.WriteError = w.WriteError;
      err << env.Program << ": " << ReportWriteError(page, w.Target, reason) << '\n';
      batch.WriteFailed = true;
      return false;
    }
    out << w.Target << '\n';
    out.flush();
    ++batch.Written;
    progress.Done(++done);
    return true;
  };
  for (const QString& file : args.Files) {
    if (batch.WriteFailed) break;  // the same folder will not take the next one either
    const TOpenedDataset dataset = OpenDataset(file);
    if (dataset.Failure != TOpenFailure::None) {
      progress.Clear();
      err << env.Program << ": " << OpenFailureText(dataset, env.MessageLanguage) << '\n';
      err.flush();
      ++batch.Skipped;
      progress.Done(++done);
      continue;
    }
    TReportPage page =
        BuildConfigReportPage(dataset.Row, dataset.Record, language, kCelsius, context);
    if (args.ReportCombine) {
      combined.push_back(std::move(page));
      progress.Done(++done);
      continue;
    }
    const QString target = TargetFor(file, args);
    QByteArray pdf = ReportPdfData(std::span(&page, 1));
    pending.push_back({target, page.WriteError,
                       std::async(std::launch::async, WriteNow, target, std::move(pdf))});
    if (pending.size() >= kWritesInFlight) finishOldest();
  }
  while (!pending.empty()) finishOldest();
  if (args.ReportCombine && !combined.empty() && !batch.WriteFailed) {
    QString error;
    if (WriteReportPdf(std::span<const TReportPage>(combined), args.ReportOut, &error)) {
      out << args.ReportOut << '\n';
      batch.Written = int(combined.size());
    } else {
      progress.Clear();
      err << env.Program << ": " << error << '\n';
      batch.WriteFailed = true;
    }
  }
  return batch;
}

// Renders the files in `jobs` child processes of this program, each writing
// its share and listing the PDFs it wrote; their messages pass through.
TBatch RenderInWorkers(const TCliArgs& args, const QString& language, int jobs,
                       QTextStream& out, QTextStream& err, TProgress& progress) {
  std::vector<QStringList> shares(static_cast<size_t>(jobs));
  for (qsizetype i = 0; i < args.Files.size(); ++i)
    shares[static_cast<size_t>(i % jobs)] << args.Files[i];

  TBatch batch;
  int done = 0;
  int running = 0;
  QEventLoop loop;
  std::vector<std::unique_ptr<QProcess>> workers;
  for (const QStringList& share : shares) {
    if (share.isEmpty()) continue;
    QStringList arguments{QStringLiteral("report"), QStringLiteral("--lang"), language};
    if (!args.ReportOutDir.isEmpty()) arguments << QStringLiteral("--out-dir") << args.ReportOutDir;
    arguments << QStringLiteral("--") << share;
    auto worker = std::make_unique<QProcess>();
    QProcess* p = worker.get();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kWorkerVariable), QStringLiteral("1"));
    p->setProcessEnvironment(environment);
    auto readLines = [&, p] {
      while (p->canReadLine()) {
        out << QString::fromLocal8Bit(p->readLine());
        out.flush();
        ++batch.Written;
        progress.Done(++done);
      }
    };
    auto readMessages = [&, p] {
      const QByteArray text = p->readAllStandardError();
      if (text.isEmpty()) return;
      progress.Clear();
      err << QString::fromLocal8Bit(text);
      err.flush();
    };
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, readLines);
    QObject::connect(p, &QProcess::readyReadStandardError, p, readMessages);
    QObject::connect(p, &QProcess::finished, p, [&, p, readLines, readMessages] {
      readLines();
      readMessages();
      // A worker fails only when it could not write (it skips unreadable
      // files and says so with its exit code).
      if (p->exitStatus() != QProcess::NormalExit || p->exitCode() == kCliError)
        batch.WriteFailed = true;
      if (--running == 0) loop.quit();
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [&](QProcess::ProcessError error) {
      if (error != QProcess::FailedToStart) return;
      batch.WriteFailed = true;
      if (--running == 0) loop.quit();
    });
    ++running;
    p->start(QCoreApplication::applicationFilePath(), arguments);
    workers.push_back(std::move(worker));
  }
  // All workers are read while they run, so none waits on a full pipe.
  if (running > 0) loop.exec();
  batch.Skipped = int(args.Files.size()) - batch.Written;
  return batch;
}

}  // namespace

int RunReport(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out,
              QTextStream& err, bool progressWanted) {
  const QString& ml = env.MessageLanguage;
  const QString language = args.Language.isEmpty() ? ml : args.Language;
  auto fail = [&](const QString& text) {
    err << env.Program << ": " << text << '\n';
    return kCliError;
  };
  bool jobsOk = true;
  const int jobs = args.ReportJobs.isEmpty() ? 1 : args.ReportJobs.toInt(&jobsOk);
  if (!jobsOk || jobs < 1 || jobs > 64)
    return fail(CliText("rsungueltigerwert", ml).arg(QStringLiteral("--jobs"), args.ReportJobs));
  if (args.ReportCombine && args.ReportOut.isEmpty()) return fail(CliText("rscombinebrauchto", ml));
  if (!args.ReportCombine && !args.ReportOut.isEmpty() && args.Files.size() > 1)
    return fail(CliText("rsmehreredateien", ml));
  // An output folder that cannot take the reports is known before the first
  // page is drawn: nothing is written then.
  QString folder = args.ReportOutDir;
  if (!args.ReportOut.isEmpty() && (args.ReportCombine || args.Files.size() == 1))
    folder = QFileInfo(args.ReportOut).path();
  if ((!folder.isEmpty() || !args.ReportOut.isEmpty()) && !FolderWritable(folder))
    return fail(CliText("rsordnernichtbeschreibbar", ml).arg(QDir::toNativeSeparators(folder)));

  TProgress progress(err, progressWanted, int(args.Files.size()));
  const bool inWorkers = jobs > 1 && !args.ReportCombine && args.Files.size() > 1 &&
                         args.ReportOut.isEmpty();
  const TBatch batch =
      inWorkers ? RenderInWorkers(args, language, std::min<int>(jobs, int(args.Files.size())), out,
                                  err, progress)
                : RenderHere(args, language, env, out, err, progress);
  progress.Finish();
  if (batch.WriteFailed) return kCliError;
  if (qEnvironmentVariableIsSet(kWorkerVariable)) return batch.Skipped > 0 ? kCliSkipped : kCliOk;
  if (batch.Skipped > 0) {
    err << env.Program << ": "
        << CliText("rsuebersprungen", ml).arg(batch.Skipped).arg(args.Files.size()) << '\n';
    return batch.Written > 0 ? kCliSkipped : kCliError;
  }
  return kCliOk;
}
