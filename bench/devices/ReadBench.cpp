// Measures a complete device read of a model window: "Aus dem Gerät laden"
// until the last answer of the read chain is in the record, that is the
// presence check (4 transactions) and the model's read chain, over a
// pseudo-terminal against vestrin-sim --model <model> --paced. Both
// end-of-answer rules run in the same process, read by read in turn: answers
// that end by their length and CRC, and the 25 ms frame gap for every answer
// (FrameGapOnly).
//
// Floor: what a standard master on a real line needs, every answer byte at 12
// bits per character (1.25 ms at 9600 baud) plus 3.5 character times
// (4.4 ms) per answer. The requests are not counted: a pseudo-terminal hands
// them over at once, only the simulator paces its answers.
//
//   bench_devices_read [--model NAME]... [--count N] [--sim PATH]
//
// Without --model it reads every model of the table below in turn, each
// against a simulator of its own. Prints for each model median, mean and the
// ratio median / floor of each rule; the target is a ratio of at most 1.10
// for the length rule. Exit code 0 when every model read meets it, 1 when
// not, 2 when a model is unknown or the simulator or the port cannot be used.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

#include "BenchSim.h"
#include "CoreForm.h"
#include "DeviceForm.h"
#include "Kr71100Transfer.h"
#include "Kr713x0Transfer.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "ModbusMaster.h"
#include "ModelWindows.h"
#include "PopupForm.h"
#include "Program.h"
#include "ProgramState.h"
#include "TaggedTimer.h"

namespace {

constexpr double kMsPerByte = 1.25;  // 12 bits per character at 9600 baud
// The standard's end of frame: 3.5 character times (4.375 ms).
constexpr double kGapMs = 3.5 * kMsPerByte;
constexpr double kTarget = 1.10;

// Answer bytes of a function-3 read of `count` registers.
constexpr int ReadAnswer(int count) { return 5 + 2 * count; }

// The answers of the whole read of `chain`, in bytes.
template <class TChain>
std::vector<int> AnswersOf(const TChain& chain) {
  // Presence check: 3000/2, 3028/1, write 5001 (8-byte echo), 22/1.
  std::vector<int> answers = {ReadAnswer(2), ReadAnswer(1), 8, ReadAnswer(1)};
  for (const auto& step : chain) answers.push_back(ReadAnswer(step.Count));
  return answers;
}
std::vector<int> Kr713x0Answers() { return AnswersOf(Kr713x0ReadChain()); }
// Eleven requests, the 79-register characteristic block among them.
std::vector<int> Kr71100Answers() { return AnswersOf(Kr71100ReadChain()); }

// The models read, as the simulator names them.
struct TReadModel {
  const char* Name;
  DeviceRowIndex Row;
  std::vector<int> (*Answers)();
};
const TReadModel kModels[] = {
    {"KR71300", kRowKR71300, Kr713x0Answers}, {"KR71500", kRowKR71500, Kr713x0Answers},
    {"KR71700", kRowKR71700, Kr713x0Answers}, {"KR71900", kRowKR71900, Kr713x0Answers},
    {"KR71100", kRowKR71100, Kr71100Answers},
};

const TReadModel* FindModel(const QString& name) {
  for (const TReadModel& m : kModels)
    if (name.compare(QLatin1String(m.Name), Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}

// The floor of the whole read with `gapMs` after each answer.
double FloorMs(const std::vector<int>& answers, double gapMs) {
  double ms = 0;
  for (int a : answers) ms += a * kMsPerByte + gapMs;
  return ms;
}

struct Rule {
  const char* name;
  bool gapOnly;
  std::vector<double> ms;
};

enum class Outcome { Met, NotMet, Unusable };

// Reads `model` count + 1 times with each rule (the first read of each rule
// warms up) and prints the figures.
Outcome Measure(const TReadModel& model, int count, const QString& simPath) {
  const QByteArray who = QByteArray("bench_devices_read ") + model.Name;
  QTemporaryDir dir;
  QProcess sim;
  const QString port =
      StartPacedSimulator(sim, simPath, dir.filePath("tty"), who.constData(), model.Name);
  if (port.isEmpty()) return Outcome::Unusable;
  auto stopSim = [&sim] {
    sim.terminate();
    sim.waitForFinished(5000);
  };

  // The lasting windows as the program creates them, on the simulator's port
  // and with settings of their own.
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  qputenv("VESTRIN_PORT", port.toLocal8Bit());
  auto program = std::make_unique<TProgram>();
  TCoreForm* core = program->Core;
  core->Timer1->stop();
  core->Timer1->Tag = TSelectionTick::None;
  TModbusForm* modbus = program->Modbus;
  State().ShowStartInfo = false;
  if (modbus->PortName != port) {
    std::fprintf(stderr, "%s: port %s not taken\n", who.constData(), qPrintable(port));
    stopSim();
    return Outcome::Unusable;
  }
  State().SelectedDevice = model.Row;
  std::unique_ptr<TDeviceForm> form(
      qobject_cast<TDeviceForm*>(CreateModelWindow(model.Row, program->Session, *program, core)));
  if (!form) {
    std::fprintf(stderr, "%s: no model window\n", who.constData());
    stopSim();
    return Outcome::Unusable;
  }
  form->onStartupTick();

  Rule rules[] = {{"length and CRC", false, {}}, {"25 ms gap only", true, {}}};
  // Read by read in turn, so that a slow phase of the machine hits both alike.
  for (int i = 0; i <= count; ++i) {
    for (Rule& rule : rules) {
      modbus->Master().FrameGapOnly = rule.gapOnly;
      QElapsedTimer t;
      t.start();
      form->readFromDevice();
      while (State().TransferState != TTransferState::ReadFinished && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      const double elapsed = static_cast<double>(t.nsecsElapsed()) / 1e6;
      if (State().TransferState != TTransferState::ReadFinished) {
        std::fprintf(stderr, "%s: read %d (%s) did not finish\n", who.constData(), i, rule.name);
        State().FileModified = false;
        form.reset();
        stopSim();
        return Outcome::NotMet;
      }
      // Let the polling tick show the record before the next read.
      while (State().TransferState != TTransferState::Idle)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (i > 0) rule.ms.push_back(elapsed);
      program->ProgressPopup->hide();
    }
  }

  const std::vector<int> answers = model.Answers();
  const double floor = FloorMs(answers, kGapMs);
  std::printf("%s full read: %zu answers, %d answer bytes\n", model.Name, answers.size(),
              std::accumulate(answers.begin(), answers.end(), 0));
  std::printf("%-16s %6s %9s %9s %9s %7s\n", "end of answer", "count", "floor ms", "median", "mean",
              "ratio");
  double medians[2] = {};
  for (int r = 0; r < 2; ++r) {
    std::vector<double>& ms = rules[r].ms;
    std::sort(ms.begin(), ms.end());
    medians[r] = ms[ms.size() / 2];
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::printf("%-16s %6d %9.2f %9.2f %9.2f %7.3f\n", rules[r].name, count, floor, medians[r],
                mean, medians[r] / floor);
  }
  const double ratio = medians[0] / floor;
  const double gapFloor = FloorMs(answers, TModbusMaster::kFrameGapMs);
  std::printf("25 ms gap rule against its own floor (%.2f ms): %.3f\n", gapFloor,
              medians[1] / gapFloor);
  std::printf("length rule saves %.0f %% of the gap rule's time\n",
              100.0 * (1.0 - medians[0] / medians[1]));
  std::printf("target: length rule ratio <= %.2f: %s\n\n", kTarget,
              ratio <= kTarget ? "met" : "NOT met");

  State().FileModified = false;
  form.reset();
  program.reset();
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  stopSim();
  return ratio <= kTarget ? Outcome::Met : Outcome::NotMet;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN-bench");
  const QStringList args = app.arguments();
  const auto [count, simPath] = ParseBenchArgs(args, 10);

  std::vector<const TReadModel*> models;
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] != QLatin1String("--model")) continue;
    const TReadModel* model = FindModel(args[i + 1]);
    if (!model) {
      QStringList names;
      for (const TReadModel& m : kModels) names << m.Name;
      std::fprintf(stderr, "bench_devices_read: unknown model %s (known: %s)\n",
                   qPrintable(args[i + 1]), qPrintable(names.join(", ")));
      return 2;
    }
    models.push_back(model);
  }
  if (models.empty())
    for (const TReadModel& m : kModels) models.push_back(&m);

  SetMessageHook([](const QString& text, QMessageBox::Icon) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  });
  int exitCode = 0;
  for (const TReadModel* model : models) {
    switch (Measure(*model, count, simPath)) {
      case Outcome::Met:
        break;
      case Outcome::NotMet:
        exitCode = std::max(exitCode, 1);
        break;
      case Outcome::Unusable:
        return 2;
    }
  }
  return exitCode;
}
