// A long soak of the Modbus master and the transfer step tables against
// vestrin-sim (a KR71100, unpaced) on a pseudo-terminal, with a random fault
// plan given to the simulator through its control file: silence, bad CRCs
// (every answer, or every second one, which a repeat cures), answers cut in
// half, exceptions on a register, answers from another address, answers that
// stop after a few requests.
//
//   bench_soak [--count TRANSFERS] [--seed N] [--sim PATH]
//
// The transfers come from the program's own chains, in turn: the model's read
// and write (devices/core step tables), the diagnosis window's polling and
// the simulation window's opening read and mode writes (tools/core). A chain
// goes on with the answers it gets; a transfer a fault spoils starts the next
// chain, as a window would after its guard fires.
//
// Every transfer is checked against what its fault allows: a whole answer
// (flags 0), an exception answer, an answer from another address, or none
// (the master gives up after its two repeats). After every fault phase the
// faults are lifted and the next transfer must succeed: no state sticks.
// Resident memory is printed every 1,000 transfers; the goal is growth below
// 1 MB per 1,000 transfers after the first 1,000.
//
// Exit code 0 when every transfer ended as allowed, 1 when not, 2 when the
// simulator cannot be used.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>

#include "DiagSteps.h"
#include "ModbusMaster.h"
#include "ModelData.h"
#include "ModelTable.h"
#include "SerialComPort.h"
#include "SimSteps.h"
#include "SimTables.h"
#include "TransferSteps.h"

namespace {

// --- The simulator ---------------------------------------------------------------------

class Simulator {
 public:
  bool Start(const QString& program) {
    process_.setProgram(program);
    process_.setArguments({"--model", "KR71100", "--link", dir_.filePath("tty"), "--log",
                           dir_.filePath("log"), "--control", dir_.filePath("control")});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QIODevice::ReadOnly);
    QByteArray out;
    QElapsedTimer wait;
    wait.start();
    while (!out.contains('\n') && wait.elapsed() < 20000 && process_.state() != QProcess::NotRunning) {
      process_.waitForReadyRead(200);
      out += process_.readAllStandardOutput();
    }
    port_ = QString::fromLocal8Bit(out.left(out.indexOf('\n')));
    return out.contains('\n');
  }
  void Stop() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  QString Port() const { return port_; }
  qint64 Pid() const { return process_.processId(); }
  bool Running() const { return process_.state() == QProcess::Running; }

  // Replaces the control file and waits for the simulator's log entry saying
  // it took the new faults over. Only the log's new bytes are read.
  bool Control(const QByteArray& lines) {
    if (lines == control_) return true;
    QSaveFile file(dir_.filePath("control"));
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size() || !file.commit())
      return false;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 5000) {
      QFile log(dir_.filePath("log"));
      if (log.open(QIODevice::ReadOnly) && log.seek(logRead_)) {
        const QByteArray more = log.readAll();
        logRead_ += more.size();
        pending_ += more;
        qsizetype eol;
        while ((eol = pending_.indexOf('\n')) >= 0) {
          const QByteArray line = pending_.left(eol);
          pending_.remove(0, eol + 1);
          if (line.contains(" CTL error")) return false;
          if (line.contains(" CTL ")) {
            control_ = lines;
            return true;
          }
        }
      }
      QThread::msleep(20);
    }
    return false;
  }

 private:
  QTemporaryDir dir_;
  QProcess process_;
  QString port_;
  QByteArray control_;
  qint64 logRead_ = 0;
  QByteArray pending_;
};

long ResidentKb(const QString& statm) {
  QFile f(statm);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// --- Faults ------------------------------------------------------------------------

enum class Fault { None, Exception, OtherAddress, EverySecondCrc, EveryCrc, Silent, CutAnswer, AnswerFirst };
const char* const kFaultNames[] = {"none",        "exception",     "other-address",
                                   "crc-every-2", "crc-every-1",   "silent",
                                   "cut-answer",  "answer-first"};

struct Phase {
  Fault Kind = Fault::None;
  int Transfers = 0;
  uint16_t Register = 0;  // Exception: the register that refuses
  int Answered = 0;       // AnswerFirst, CutAnswer: answers before the fault
  // The simulator applies a control file on top of what the last one set,
  // so every file lifts all faults before it names its own.
  QByteArray Control() const {
    return "silent off\nexception off\nanswer-address off\nbad-crc-every off\n"
           "drop-mid off\nanswer-first off\n" + FaultLine();
  }
  QByteArray FaultLine() const {
    switch (Kind) {
      case Fault::None: return "";
      case Fault::Exception: return "exception " + QByteArray::number(Register) + ":2\n";
      case Fault::OtherAddress: return "answer-address 17\n";
      case Fault::EverySecondCrc: return "bad-crc-every 2\n";
      case Fault::EveryCrc: return "bad-crc-every 1\n";
      case Fault::Silent: return "silent\n";
      case Fault::CutAnswer: return "drop-mid " + QByteArray::number(Answered) + "\n";
      case Fault::AnswerFirst: return "answer-first " + QByteArray::number(Answered) + "\n";
    }
    return "";
  }
};

// --- One transfer --------------------------------------------------------------------

struct Outcome {
  bool Answered = false;
  uint32_t Flags = 0;
  int Length = 0;
  uint8_t Exception = 0;
  std::array<uint8_t, 256> Frame{};
};

// Sends one request and waits for its handler, or for the master to give up:
// idle again after its last repeat. The guard only catches a master that
// never does either.
Outcome Transfer(TModbusMaster& master, const TModbusRequest& request) {
  Outcome out;
  QEventLoop loop;
  master.SetResponseHandler([&](const uint8_t* frame, uint32_t flags, int length) {
    out.Answered = true;
    out.Flags = flags;
    out.Length = length;
    std::copy(frame, frame + std::min(length, 256), out.Frame.begin());
    if (flags & kResultException) out.Exception = frame[2];
    loop.quit();
  });
  QTimer gaveUp;
  QObject::connect(&gaveUp, &QTimer::timeout, &loop, [&] {
    if (master.RxState == TRxState::Idle && master.RetryCount >= master.MaxRetries) loop.quit();
  });
  gaveUp.start(5);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(3 * TModbusMaster::kResponseTimeoutMs + 2000);
  if (master.SendRequest(request.Function, request.Data.data(), int(request.Data.size())))
    loop.exec();
  master.SetResponseHandler(nullptr);
  return out;
}

// The registers a request touches.
bool Covers(const TModbusRequest& r, uint16_t reg) {
  if (r.Data.size() < 4) return false;
  const uint16_t start = uint16_t(r.Data[0] << 8 | r.Data[1]);
  const uint16_t count = r.Function == 6 ? 1 : uint16_t(r.Data[2] << 8 | r.Data[3]);
  return reg >= start && reg < start + count;
}

int WholeAnswerLength(const TModbusRequest& r) {
  if (r.Function == 3) return 5 + 2 * (r.Data[2] << 8 | r.Data[3]);
  return 8;  // 6 and 16 echo address and value or count
}

// --- The chains ------------------------------------------------------------------------

// One of the program's conversations with the device, driven by its answers.
class Chain {
 public:
  enum Kind { Read, Write, Diagnosis, Simulation };
  static constexpr int kKinds = 4;

  Chain(Kind kind, const TModelData& model, TDeviceRecord& record, const TDeviceIdent& ident)
      : kind_(kind), record_(record) {
    steps_ = model.MakeSteps();
    switch (kind) {
      case Read: Set(steps_->FirstRead()); break;
      case Write: Set(steps_->FirstWrite(record_)); break;
      case Diagnosis: Take(diag_.Begin(ident)); break;
      case Simulation: step_ = kSimSensorBlock; next_ = sim_.Begin(ident, 0); break;
    }
  }
  const std::optional<TModbusRequest>& Next() const { return next_; }

  // Feeds a whole answer to the chain; it names its next request or ends.
  void Answer(const Outcome& o) {
    next_.reset();
    switch (kind_) {
      case Read:
      case Write: {
        TTransferContext context;
        context.Flags = o.Flags;
        context.Firmware = record_.Firmware;
        const TStepAction a = steps_->HandleAnswer(step_, o.Frame.data(), o.Length, context, record_);
        if (a.Next && !a.Failed) {
          step_ = a.NextStep;
          next_ = a.Next;
        }
        break;
      }
      case Diagnosis: {
        // The configuration reads, then five ticks of polling.
        const TDiagAction a = diag_.OnAnswer(step_, o.Frame.data(), o.Flags, o.Length, 0, "Error");
        if (a.Request) {
          Take(a);
        } else if ((a.StartPolling || polls_ > 0) && polls_ < 5) {
          ++polls_;
          Take(TDiagSteps::Poll());
        }
        break;
      }
      case Simulation: {
        const TSimSteps::TAnswer a = sim_.OnAnswer(step_, o.Frame.data(), o.Flags, o.Length);
        if (a.Request) {
          step_ = a.NextStep;
          next_ = a.Request;
        } else if (a.StateRead || step_ == kSimModeWrite) {
          // Switch the simulation on and off again, as the buttons do.
          if (modes_ < 2) {
            step_ = kSimModeWrite;
            next_ = TSimSteps::ModeRequest(modes_++ == 0 ? kSimModeOutput : kSimModeOff);
          }
        }
        break;
      }
    }
  }

 private:
  void Set(const TTransferStep& s) {
    step_ = s.Step;
    next_ = s.Request;
  }
  void Take(const TDiagAction& a) {
    if (!a.Request) return;
    step_ = a.NextStep;
    next_ = a.Request;
  }
  Kind kind_;
  TDeviceRecord& record_;
  std::unique_ptr<TTransferSteps> steps_;
  TDiagSteps diag_;
  TSimSteps sim_;
  int32_t step_ = 0;
  int polls_ = 0;
  int modes_ = 0;
  std::optional<TModbusRequest> next_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int count = 10000;
  unsigned seed = 1;
  QString simPath = QStringLiteral(VESTRIN_SIM_PATH);
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--count") count = std::max(1, args[i + 1].toInt());
    if (args[i] == "--seed") seed = args[i + 1].toUInt();
    if (args[i] == "--sim") simPath = args[i + 1];
  }
  std::mt19937 rng(seed);

  Simulator sim;
  if (!sim.Start(simPath)) {
    std::fprintf(stderr, "bench_soak: %s did not start\n", qPrintable(simPath));
    sim.Stop();
    return 2;
  }
  TSerialComPort serial;
  serial.SetPortName(sim.Port());
  TModbusMaster master;
  master.SetPort(&serial);
  if (!master.OpenPort(TModbusMaster::kDefaultAddress, true)) {
    std::fprintf(stderr, "bench_soak: cannot open %s\n", qPrintable(sim.Port()));
    sim.Stop();
    return 2;
  }

  const TModelData& model = *ModelDataForRow(kRowKR71100);
  const TModelDescriptor& descriptor = *ModelForRow(kRowKR71100);
  TDeviceRecord record;
  model.SetDefaults(record);
  TDeviceIdent ident;
  ident.CodeLo = descriptor.CodeLo;
  ident.CodeHi = descriptor.CodeHi;
  ident.ExtLo = 0;
  ident.Firmware = 0x0210;  // the simulator's newer firmware

  std::map<std::string, int> faults, failures;
  int failed = 0, chains = 0, transfers = 0;
  Phase phase;
  std::unique_ptr<Chain> chain;
  const QString selfStatm = QStringLiteral("/proc/self/statm");
  const QString simStatm = QStringLiteral("/proc/%1/statm").arg(sim.Pid());
  long warmRss = -1, lastRss = -1, warmSimRss = -1, lastSimRss = -1;
  QElapsedTimer clock;
  clock.start();
  std::printf("%9s %10s %10s %8s %8s\n", "transfers", "rss kB", "sim rss kB", "failed", "s");

  while (transfers < count) {
    // The next phase: a clean stretch, then a fault for a few transfers.
    if (phase.Transfers == 0) {
      const bool wasFault = phase.Kind != Fault::None;
      phase = Phase{};
      if (wasFault) {
        phase.Transfers = 1 + int(rng() % 20);  // the first one must succeed
      } else {
        const int r = int(rng() % 100);
        // Faults that end in silence cost the master's three time-outs each.
        phase.Kind = r < 30 ? Fault::Exception
                     : r < 52 ? Fault::OtherAddress
                     : r < 80 ? Fault::EverySecondCrc
                     : r < 88 ? Fault::EveryCrc
                     : r < 92 ? Fault::Silent
                     : r < 96 ? Fault::CutAnswer
                              : Fault::AnswerFirst;
        phase.Transfers = phase.Kind == Fault::Silent ? 1 : 1 + int(rng() % 4);
        phase.Answered = int(rng() % 3);
        if (chain && chain->Next() && phase.Kind == Fault::Exception) {
          const TModbusRequest& r = *chain->Next();
          phase.Register = uint16_t(r.Data[0] << 8 | r.Data[1]);
        } else {
          phase.Register = 5100;
        }
      }
      if (!sim.Control(phase.Control())) {
        std::fprintf(stderr, "bench_soak: the simulator did not take \"%s\"\n",
                     phase.Control().constData());
        ++failed;
        break;
      }
      if (phase.Kind != Fault::None) ++faults[kFaultNames[int(phase.Kind)]];
    }

    if (!chain || !chain->Next()) {
      chain = std::make_unique<Chain>(Chain::Kind(rng() % Chain::kKinds), model, record, ident);
      ++chains;
      if (!chain->Next()) continue;
    }
    const TModbusRequest request = *chain->Next();
    const Outcome o = Transfer(master, request);
    ++transfers;
    --phase.Transfers;

    // What the fault allows for this transfer.
    const bool whole = o.Answered && o.Flags == 0 && o.Length == WholeAnswerLength(request);
    bool ok = false;
    switch (phase.Kind) {
      case Fault::None:
      case Fault::EverySecondCrc:
        ok = whole;
        break;
      case Fault::Exception:
        ok = Covers(request, phase.Register)
                 ? o.Answered && o.Flags == kResultException && o.Exception == 2 && o.Length == 5
                 : whole;
        break;
      case Fault::OtherAddress:
        ok = o.Answered && (o.Flags & kResultWrongAddress);
        break;
      case Fault::EveryCrc:
      case Fault::Silent:
        ok = !o.Answered;
        break;
      case Fault::CutAnswer:
      case Fault::AnswerFirst:
        // The first answers come whole; then the line falls silent (after
        // half a frame for a cut answer), and stays so.
        ok = whole || !o.Answered;
        if (!o.Answered) phase.Transfers = 0;
        break;
    }
    if (!ok) {
      ++failed;
      ++failures[kFaultNames[int(phase.Kind)]];
      std::fprintf(stderr, "transfer %d (fault %s, fn %d): answered %d flags %u length %d\n",
                   transfers, kFaultNames[int(phase.Kind)], request.Function, o.Answered, o.Flags,
                   o.Length);
    }
    if (whole) {
      chain->Answer(o);
    } else {
      chain.reset();  // the window's guard ends the conversation
    }

    if (transfers % 1000 == 0) {
      lastRss = ResidentKb(selfStatm);
      lastSimRss = ResidentKb(simStatm);
      if (transfers == 1000) {
        warmRss = lastRss;
        warmSimRss = lastSimRss;
      }
      std::printf("%9d %10ld %10ld %8d %8.0f\n", transfers, lastRss, lastSimRss, failed,
                  double(clock.elapsed()) / 1000.0);
      std::fflush(stdout);
    }
    if (!sim.Running()) {
      std::fprintf(stderr, "bench_soak: the simulator ended\n");
      ++failed;
      break;
    }
  }
  master.ClosePort();
  sim.Stop();

  std::printf("transfers %d, chains %d, failed %d, %.0f s\n", transfers, chains, failed,
              double(clock.elapsed()) / 1000.0);
  std::printf("fault phases:");
  for (const auto& [name, n] : faults) std::printf(" %s %d", name.c_str(), n);
  std::printf("\n");
  for (const auto& [name, n] : failures) std::printf("failed under %s: %d\n", name.c_str(), n);
  if (warmRss > 0 && transfers > 1000) {
    const double per1000 = double(lastRss - warmRss) / (double(transfers - 1000) / 1000.0);
    const double simPer1000 = double(lastSimRss - warmSimRss) / (double(transfers - 1000) / 1000.0);
    std::printf("resident memory after warm-up: %+.1f kB per 1,000 transfers (simulator %+.1f kB); "
                "goal < 1024 kB: %s\n",
                per1000, simPer1000, per1000 < 1024.0 ? "met" : "NOT met");
  }
  return failed == 0 ? 0 : 1;
}
