#include "CliMonitor.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "CliCommands.h"
#include "CliDevice.h"
#include "CliDeviceLink.h"
#include "CliStrings.h"
#include "CsvRecorder.h"
#include "DiagSteps.h"
#include "ModbusMaster.h"
#include "ModelTable.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "TransferSession.h"

namespace {

// Ctrl+C and a polite kill end the run with the file complete: the signal
// only writes a byte into a pipe, the event loop does the rest.
int signalPipe[2] = {-1, -1};

void OnStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// The failure reasons a recording line gives, as the diagnosis window writes them.
constexpr char kNoAnswer[] = "no answer";
constexpr char kInvalidAnswer[] = "invalid answer";
constexpr char kNoCommunication[] = "no communication";

bool IsPollStep(int step) {
  return step == kDiagPollValues || step == kDiagStatus || step == kDiagOutputPercent;
}

// The diagnosis window's polling, without the window: configuration reads,
// then one polling cycle a tick; a cycle that has not ended by the next tick
// is a failed poll, and the run starts again from the identification.
class TMonitor : public QObject {
 public:
  TMonitor(TDeviceLink& link, TCsvRecorder& recorder, const TCliArgs& args,
           const TCliEnvironment& env, QTextStream& err)
      : link_(link), recorder_(recorder), args_(args), env_(env), err_(err) {
    live_ = env.ErrIsTerminal && !args.Quiet;
    tick_.setSingleShot(true);
    connect(&tick_, &QTimer::timeout, this, &TMonitor::OnTick);
  }

  // Runs until the count or the duration is reached, a stop signal comes or
  // the recording cannot be written; the exit code.
  int Run(const TDeviceIdent& ident) {
    ident_ = ident;
    QEventLoop loop;
    loop_ = &loop;
    std::unique_ptr<QSocketNotifier> stop;
    if (signalPipe[0] >= 0) {
      stop = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
      connect(stop.get(), &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        Finish(kCliOk);
      });
    }
    QTimer duration;
    if (args_.Duration > 0) {
      duration.setSingleShot(true);
      connect(&duration, &QTimer::timeout, this, [this] { Finish(kCliOk); });
      duration.start(static_cast<int>(std::lround(args_.Duration * 1000)));
    }
    BeginRun();
    if (!done_) loop.exec();
    tick_.stop();
    link_.Master().SetResponseHandler(nullptr);
    if (live_) {
      err_ << "\r\033[K";
      err_.flush();
    }
    return exitCode_;
  }

 private:
  int IntervalMs() const { return std::max(100, static_cast<int>(std::lround(args_.Interval * 1000))); }

  void InstallHandler() {
    link_.Master().SetResponseHandler(
        [this](const uint8_t* frame, uint32_t flags, int length) { OnAnswer(frame, flags, length); });
  }

  // The configuration reads of a run, for the device the identification found.
  void BeginRun() {
    InstallHandler();
    Send(steps_.Begin(ident_));
    // The configuration reads have no tick of their own: if an answer never
    // comes, this guard ends the wait like a missed tick.
    tick_.start(3 * TModbusMaster::kResponseTimeoutMs + 500);
  }

  void OnTick() {
    if (done_) return;
    if (retryIdentify_) {
      retryIdentify_ = false;
      Identify();
      return;
    }
    if (step_ != kDiagIdle) {
      // The previous cycle has not ended.
      if (IsPollStep(step_)) Record(Failure(kNoAnswer));
      step_ = kDiagIdle;
      Identify();
      return;
    }
    tick_.start(IntervalMs());
    Send(TDiagSteps::Poll());
  }

  // Again from the identification, as the window does after a missed cycle:
  // the device may have been replaced.
  void Identify() {
    const bool ok = link_.Run(QString(), [](TTransferSession& s) { s.StartDetect(); });
    if (done_) return;
    const TTransferSession& s = link_.Session();
    if (!ok || s.DeviceRow() < 0 || s.Ident().CodeLo != ident_.CodeLo ||
        s.Ident().CodeHi != ident_.CodeHi) {
      step_ = kDiagIdle;
      retryIdentify_ = true;
      tick_.start(IntervalMs());  // and try again
      Record(Failure(kNoCommunication));
      return;
    }
    ident_ = s.Ident();
    BeginRun();
  }

  void OnAnswer(const uint8_t* frame, uint32_t flags, int length) {
    const int step = step_;
    const TDiagAction a = steps_.OnAnswer(step, frame, flags, length, /*tempUnit=*/0,
                                          QStringLiteral("error"));
    if (a.NoCommunication) {
      step_ = kDiagIdle;
      // The device the identification found does not answer as itself: a
      // failed poll, and the next tick identifies again.
      retryIdentify_ = true;
      tick_.start(IntervalMs());
      QMetaObject::invokeMethod(
          this, [this] { Record(Failure(kNoCommunication)); }, Qt::QueuedConnection);
      return;
    }
    if (a.StartPolling) tick_.start(IntervalMs());
    const bool failedPoll = a.Blank && IsPollStep(step);
    Send(a);
    if (a.Sample) Record(*a.Sample);
    if (failedPoll) Record(Failure(kInvalidAnswer));
  }

  void Send(const TDiagAction& action) {
    step_ = action.NextStep;
    if (!action.Request) return;
    const TModbusRequest& r = *action.Request;
    if (!link_.Master().SendRequest(r.Function, r.Data.data(), static_cast<int>(r.Data.size())))
      step_ = kDiagIdle;
  }

  static TTrendSample Failure(const char* reason) {
    TTrendSample s;
    s.Failure = QString::fromLatin1(reason);
    return s;
  }

  void Record(TTrendSample sample) {
    if (done_) return;
    sample.Time = QDateTime::currentDateTime();
    if (!recorder_.Append(sample)) {
      err_ << (live_ ? "\r\033[K" : "") << env_.Program << ": "
           << CliText("rsaufzeichnungfehler", env_.MessageLanguage).arg(recorder_.ErrorString())
           << '\n';
      Finish(kCliError);
      return;
    }
    ++lines_;
    if (live_) ShowLive(sample);
    if (args_.Count > 0 && lines_ >= args_.Count) Finish(kCliOk);
  }

  void ShowLive(const TTrendSample& s) {
    auto number = [](const std::optional<double>& v) {
      return v ? QString::number(*v, 'f', 2) : QStringLiteral("-");
    };
    err_ << '\r' << lines_ << "  " << number(s.Primary) << ' ' << s.PrimaryUnit << "  "
         << number(s.Output) << ' ' << s.OutputUnit;
    if (s.Failed()) err_ << "  " << s.Failure;
    else if (s.Status && *s.Status) err_ << "  0x" << QString::number(*s.Status, 16);
    err_ << "\033[K";
    err_.flush();
  }

  void Finish(int code) {
    if (done_) return;
    done_ = true;
    exitCode_ = code;
    tick_.stop();
    if (loop_) loop_->quit();
  }

  TDeviceLink& link_;
  TCsvRecorder& recorder_;
  const TCliArgs& args_;
  const TCliEnvironment& env_;
  QTextStream& err_;
  TDiagSteps steps_;
  TDeviceIdent ident_;
  QTimer tick_;
  QEventLoop* loop_ = nullptr;
  int step_ = kDiagIdle;
  bool retryIdentify_ = false;
  bool live_ = false;
  bool done_ = false;
  int exitCode_ = kCliOk;
  qint64 lines_ = 0;
};

}  // namespace

int RunMonitor(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out,
               QTextStream& err) {
  (void)out;  // the lines go through the recorder, flushed one by one
  const QString port = ChosenPort(args, env, err);
  if (port.isEmpty()) return kCliNoDevice;
  TDeviceLink link(port, args, env, err);
  if (!link.Run(CliText("rserkennen", env.MessageLanguage),
                [](TTransferSession& s) { s.StartDetect(); })) {
    Say(env, err, FailureText(link.Session(), port, -1, env));
    return ReadFailureCode(link.Session().Result());
  }
  const TTransferSession& s = link.Session();
  if (s.DeviceRow() < 0) {
    Say(env, err, CliText("rsunbekanntesgeraet", env.MessageLanguage)
                      .arg(s.Ident().CodeLo)
                      .arg(s.Ident().CodeHi));
    return kCliRefused;
  }
  TRecordIdentity identity;
  identity.Model = ModelNameOfRow(s.DeviceRow());
  if (s.ReadRecord().SerialNo) identity.Serial = s.ReadRecord().SerialNo;
  identity.Tag = FixedTextToString(s.ReadRecord().Messstelle).trimmed();

  TCsvRecorder recorder;
  QFile standardOutput;
  const bool opened = args.Csv.isEmpty()
                          ? standardOutput.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                                recorder.Open(&standardOutput, identity)
                          : recorder.Open(args.Csv, identity);
  if (!opened) {
    Say(env, err, CliText("rsaufzeichnungfehler", env.MessageLanguage)
                      .arg((args.Csv.isEmpty() ? QString() : args.Csv + QStringLiteral(": ")) +
                           recorder.ErrorString()));
    return kCliError;
  }

  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) signalPipe[0] = signalPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  struct sigaction oldInt {}, oldTerm {};
  if (signalPipe[1] >= 0) {
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
  }
  TMonitor monitor(link, recorder, args, env, err);
  const int code = monitor.Run(s.Ident());
  recorder.Close();
  if (signalPipe[1] >= 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
  }
  return code;
}
