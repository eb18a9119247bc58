// VESTRIN: configuration, diagnosis and documentation of the transmitter family.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

#include "CommandLine.h"
#include "CoreForm.h"
#include "Program.h"
#include "ProgramState.h"

namespace {
// Start-up benchmark (bench/startup): with VESTRIN_BENCH_EXIT_ON_SHOW=1 the
// program ends as soon as the selection window has been painted once.
class ExitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  bool done_ = false;
};

// Help, version or a command line the program cannot follow: the text goes
// to the terminal and the program ends without opening a window.
int Answer(const TCommandLine& commandLine) {
  const QByteArray text = commandLine.Text.toLocal8Bit();
  const bool failed = commandLine.Action == TCommandLine::TAction::Fail;
  std::fputs(text.constData(), failed ? stderr : stdout);
  return failed ? kUsageExitCode : 0;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setOrganizationName("OEM");
  QCoreApplication::setApplicationName(kProgramTitle);
  QCoreApplication::setApplicationVersion(kProgramVersion);

  QStringList rawArguments;
  for (int i = 0; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
  if (!StartsWindows(rawArguments)) {
    QCoreApplication text(argc, argv);
    return Answer(ParseCommandLine(QCoreApplication::arguments()));
  }

  QApplication app(argc, argv);
  // Parsed again now that QApplication has taken its own options (-platform ...).
  const TCommandLine commandLine = ParseCommandLine(QApplication::arguments());
  if (commandLine.Action != TCommandLine::TAction::Run) return Answer(commandLine);
  // The selection window is hidden while a model window runs; closing the
  // model window must not end the program, only closing the selection window.
  QApplication::setQuitOnLastWindowClosed(false);

  // The device session and the windows that live for the whole run.
  auto* program = new TProgram;
  TCoreForm* core = program->Core;
  core->StartFile = commandLine.DatasetFile;
  QObject::connect(core, &TCoreForm::Closed, &app, &QCoreApplication::quit);
  if (qEnvironmentVariableIntValue("VESTRIN_BENCH_EXIT_ON_SHOW") == 1)
    core->installEventFilter(new ExitAfterFirstPaint(core));

  core->show();
  const int rc = app.exec();
  delete program;
  return rc;
}
