#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// One parser for both questions, so that they never disagree about the options.
struct TParser {
  QCommandLineParser Parser;
  QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                          QStringLiteral("Show this help and exit.")};
  QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")},
                             QStringLiteral("Show the program's version and exit.")};

  TParser() {
    Parser.setApplicationDescription(
        QStringLiteral("Configures, diagnoses and documents a family of measurement transmitters\n"
                       "over Modbus RTU (9600 baud, 8E2, slave 68)."));
    Parser.addOption(Help);
    Parser.addOption(Version);
    // Qt's own options are taken out by QApplication, but the first look at
    // the command line (before any window system starts) still sees them.
    // Known here, they are neither errors nor mistaken for a dataset file.
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "geometry", "qwindowicon", "icon", "qwindowtitle",
                             "title", "session", "display", "name", "style", "stylesheet"})
      AddQtOption(name, QStringLiteral("value"));
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
      AddQtOption(name, QString());
    Parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("Dataset file (.dat) to open in its model window, as File > Open does."),
        QStringLiteral("[file]"));
  }

  void AddQtOption(const char* name, const QString& valueName) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), valueName);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    Parser.addOption(option);
  }
};

}  // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
  TParser p;
  TCommandLine result;
  const QString program = QFileInfo(arguments.value(0)).fileName();
  if (!p.Parser.parse(arguments)) {
    result.Action = TCommandLine::TAction::Fail;
    result.Text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                      .arg(program, p.Parser.errorText());
    return result;
  }
  if (p.Parser.isSet(p.Help)) {
    result.Action = TCommandLine::TAction::Print;
    // The help text names the program as the application object was started.
    if (QCoreApplication::instance()) result.Text = p.Parser.helpText();
    return result;
  }
  if (p.Parser.isSet(p.Version)) {
    result.Action = TCommandLine::TAction::Print;
    result.Text =
        QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n';
    return result;
  }
  const QStringList files = p.Parser.positionalArguments();
  if (files.size() > 1) {
    result.Action = TCommandLine::TAction::Fail;
    result.Text =
        QStringLiteral("%1: only one dataset file can be opened at a time\n").arg(program);
    return result;
  }
  // The model window and the recent-file list keep the path; a relative one
  // would change its meaning with the next working folder.
  if (!files.isEmpty() && !files.first().isEmpty())
    result.DatasetFile = QFileInfo(files.first()).absoluteFilePath();
  return result;
}

bool StartsWindows(const QStringList& arguments) {
  return ParseCommandLine(arguments).Action == TCommandLine::TAction::Run;
}
