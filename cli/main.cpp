// vestrin-cli: dataset files and the connected transmitter from the command
// line, without a display.
#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliReport.h"

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // `report` draws pages: a GUI application on the offscreen platform, so it
  // needs no display either. Everything else is Qt Core only: the program
  // runs over ssh, in scripts and in containers.
  const bool report = ParseCliArgs(arguments).Command == TCliCommand::Report;
  if (report) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<QCoreApplication> application =
      report ? std::make_unique<QApplication>(argc, argv)
             : std::make_unique<QCoreApplication>(argc, argv);
  // The command line says what failed in the user's language; the link's
  // log lines would repeat it in a developer's words on the same stderr.
  // QT_LOGGING_RULES (read after these rules) brings them back for a hunt.
  QLoggingCategory::setFilterRules(QStringLiteral("link.*=false"));
  QCoreApplication::setApplicationName(QStringLiteral("vestrin-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VESTRIN_VERSION));

  TCliEnvironment env;
  env.Version = QStringLiteral(VESTRIN_VERSION);
  env.ErrIsTerminal = isatty(STDERR_FILENO) == 1;
  env.MessageLanguage =
      MessageLanguage(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                      qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));

  QTextStream out(stdout);
  QTextStream err(stderr);
  out.setEncoding(QStringConverter::Utf8);
  err.setEncoding(QStringConverter::Utf8);
  const TCliArgs args = ParseCliArgs(QCoreApplication::arguments().mid(1));
  const bool runReport = args.Command == TCliCommand::Report && !args.Help && !args.Version &&
                         args.Error == TCliUsageError::None;
  const int code = runReport ? RunReport(args, env, out, err, isatty(STDERR_FILENO) == 1)
                             : RunCli(args, env, out, err);
  out.flush();
  err.flush();
  // A full disk or a closed pipe must not pass for success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return kCliError;
  return code;
}
