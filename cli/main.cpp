// vestrin-cli: dataset files from the command line, without a display.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "CliArgs.h"
#include "CliCommands.h"

int main(int argc, char* argv[]) {
  // Qt Core only: the program runs over ssh, in scripts and in containers.
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vestrin-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VESTRIN_VERSION));

  TCliEnvironment env;
  env.Version = QStringLiteral(VESTRIN_VERSION);
  env.MessageLanguage =
      MessageLanguage(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                      qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));

  QTextStream out(stdout);
  QTextStream err(stderr);
  out.setEncoding(QStringConverter::Utf8);
  err.setEncoding(QStringConverter::Utf8);
  const TCliArgs args = ParseCliArgs(QCoreApplication::arguments().mid(1));
  const int code = RunCli(args, env, out, err);
  out.flush();
  err.flush();
  // A full disk or a closed pipe must not pass for success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return kCliError;
  return code;
}
