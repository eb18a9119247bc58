// Measures what the user waits for: from the click on "Aus dem Gerät laden"
// or "Im Gerät speichern" until the progress popup is gone, for every model
// window, over a pseudo-terminal against vestrin-sim --model <model> --paced.
// A write that asks for "Starten" gets it pressed as soon as the popup asks.
//
// Two figures per transfer: the transfer's own time (click until the window
// reports the transfer finished: presence check and chain) and the time until
// the popup has closed. What lies between them is the popup's own share.
//
//   bench_devices_popup [--model NAME]... [--count N] [--sim PATH]
//
// Prints per model and direction the medians of both and their difference.
// Targets: the popup gone at most 500 ms after the transfer's end for every
// model, and a KR71300 read at most 1000 ms from the click. Exit code 0 when
// all are met, 1 when not, 2 when a model is unknown or the simulator or the
// port cannot be used.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSim.h"
#include "CoreForm.h"
#include "DeviceForm.h"
#include "DialogForm.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "ModelWindows.h"
#include "PopupForm.h"
#include "Program.h"
#include "ProgramState.h"
#include "TaggedTimer.h"

namespace {

constexpr double kPopupShareMs = 500;   // after the transfer's end
constexpr double kKr71300ReadMs = 1000;  // from the click

struct TPopupModel {
  const char* Name;
  DeviceRowIndex Row;
  QStringList SimArgs;  // besides --model and --paced
};
const TPopupModel kModels[] = {
    {"KR71300", kRowKR71300, {}},
    {"KR71500", kRowKR71500, {}},
    {"KR71700", kRowKR71700, {}},
    {"KR71900", kRowKR71900, {}},
    {"KR71100", kRowKR71100, {}},
    {"K38R71400", kRowK38R71400, {}},
    {"K38R72100", kRowK38R72100, {"--write-enable", "open"}},
};

const TPopupModel* FindModel(const QString& name) {
  for (const TPopupModel& m : kModels)
    if (name.compare(QLatin1String(m.Name), Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct TTimes {
  std::vector<double> transfer, popupGone;
};

enum class Outcome { Met, NotMet, Unusable };

Outcome Measure(const TPopupModel& model, int count, const QString& simPath) {
  const QByteArray who = QByteArray("bench_devices_popup ") + model.Name;
  QTemporaryDir dir;
  QProcess sim;
  sim.setProgram(simPath);
  sim.setArguments(QStringList{"--model", model.Name, "--paced"} + model.SimArgs +
                   QStringList{"--link", dir.filePath("tty")});
  sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  sim.start(QIODevice::ReadOnly);
  QByteArray out;
  QElapsedTimer wait;
  wait.start();
  while (!out.contains('\n') && wait.elapsed() < 20000 && sim.state() != QProcess::NotRunning) {
    sim.waitForReadyRead(200);
    out += sim.readAllStandardOutput();
  }
  auto stopSim = [&sim] {
    sim.terminate();
    sim.waitForFinished(5000);
  };
  if (!out.contains('\n')) {
    std::fprintf(stderr, "%s: %s did not start\n", who.constData(), qPrintable(simPath));
    stopSim();
    return Outcome::Unusable;
  }
  const QString port = QString::fromLocal8Bit(out.left(out.indexOf('\n')));

  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  qputenv("VESTRIN_PORT", port.toLocal8Bit());
  auto program = std::make_unique<TProgram>();
  program->Core->Timer1->stop();
  program->Core->Timer1->Tag = TSelectionTick::None;
  State().ShowStartInfo = false;
  if (program->Modbus->PortName != port) {
    std::fprintf(stderr, "%s: port %s not taken\n", who.constData(), qPrintable(port));
    stopSim();
    return Outcome::Unusable;
  }
  State().SelectedDevice = model.Row;
  std::unique_ptr<TDeviceForm> form(qobject_cast<TDeviceForm*>(
      CreateModelWindow(model.Row, program->Session, *program, program->Core)));
  if (!form) {
    std::fprintf(stderr, "%s: no model window\n", who.constData());
    stopSim();
    return Outcome::Unusable;
  }
  form->onStartupTick();
  TPopupForm* popup = program->ProgressPopup;

  bool finished = false, ok = false;
  QElapsedTimer clock;
  double finishedAt = 0;
  QObject::connect(form.get(), &TDeviceForm::TransferFinished, [&](bool succeeded) {
    finished = true;
    ok = succeeded;
    finishedAt = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  });

  // One transfer from the click until the popup is gone; false when it did
  // not succeed within 30 s.
  auto run = [&](bool write, TTimes& times, bool keep) {
    State().FileModified = false;
    finished = ok = false;
    // "Starten", pressed as soon as the popup asks for it.
    QTimer::singleShot(0, popup, [popup] {
      if (popup->Mode() == PopupMode::AwaitingStart) popup->Button2->click();
    });
    clock.start();
    write ? form->writeToDevice() : form->readFromDevice();
    while ((!finished || popup->isVisible()) && clock.elapsed() < 30000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double gone = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!finished || !ok || popup->isVisible()) return false;
    while (State().TransferState != TTransferState::Idle && clock.elapsed() < 30000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (keep) {
      times.transfer.push_back(finishedAt);
      times.popupGone.push_back(gone);
    }
    return true;
  };

  TTimes reads, writes;
  for (int i = 0; i <= count; ++i) {  // the first round warms up
    for (bool write : {false, true}) {
      if (!run(write, write ? writes : reads, i > 0)) {
        std::fprintf(stderr, "%s: %s %d did not succeed\n", who.constData(),
                     write ? "write" : "read", i);
        popup->hide();
        State().FileModified = false;
        form.reset();
        program.reset();
        stopSim();
        return Outcome::NotMet;
      }
    }
  }

  bool met = true;
  for (bool write : {false, true}) {
    const TTimes& t = write ? writes : reads;
    const double transfer = Median(t.transfer), gone = Median(t.popupGone);
    const bool shareMet = gone - transfer <= kPopupShareMs;
    const bool clickMet = write || model.Row != kRowKR71300 || gone <= kKr71300ReadMs;
    met = met && shareMet && clickMet;
    std::printf("%-10s %-5s %5d %12.1f %12.1f %12.1f  %s\n", model.Name, write ? "write" : "read",
                count, transfer, gone, gone - transfer, shareMet && clickMet ? "met" : "NOT met");
  }

  State().FileModified = false;
  form.reset();
  program.reset();
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  stopSim();
  return met ? Outcome::Met : Outcome::NotMet;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN-bench");
  const QStringList args = app.arguments();
  const auto [count, simPath] = ParseBenchArgs(args, 5);

  std::vector<const TPopupModel*> models;
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] != QLatin1String("--model")) continue;
    const TPopupModel* model = FindModel(args[i + 1]);
    if (!model) {
      std::fprintf(stderr, "bench_devices_popup: unknown model %s\n", qPrintable(args[i + 1]));
      return 2;
    }
    models.push_back(model);
  }
  if (models.empty())
    for (const TPopupModel& m : kModels) models.push_back(&m);

  SetMessageHook([](const QString& text, QMessageBox::Icon) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  });
  // A question (a switch the device reports ON) would wait for a click.
  TDialogForm::SetAnswerHook([](TDialogForm& d) {
    std::fprintf(stderr, "question: %s\n", qPrintable(d.Label1->text()));
    return static_cast<int>(TDialogForm::kYes);
  });
  std::printf("medians in ms; popup share = popup gone - transfer end\n");
  std::printf("%-10s %-5s %5s %12s %12s %12s\n", "model", "what", "count", "transfer", "popup gone",
              "popup share");
  int exitCode = 0;
  for (const TPopupModel* model : models) {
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
  std::printf("targets: popup share <= %.0f ms, KR71300 read <= %.0f ms from the click\n",
              kPopupShareMs, kKr71300ReadMs);
  return exitCode;
}
