#pragma once
// What the device commands of vestrin-cli share: the port, the master and the
// transfer of one command, the port it talks through and how a failed
// transfer is told.
#include <QEventLoop>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QTextStream>

#include "CliArgs.h"
#include "CliCommands.h"
#include "ComSettings.h"
#include "ModbusMaster.h"
#include "ProgramState.h"
#include "SerialComPort.h"
#include "TransferSession.h"

// The port, the master and the transfer of one command, and the progress
// line it keeps on a terminal.
class TDeviceLink {
 public:
  TDeviceLink(const QString& portName, const TCliArgs& args, const TCliEnvironment& env,
              QTextStream& err)
      : portName_(portName), env_(env), err_(err) {
    progress_ = env.ErrIsTerminal && !args.Quiet;
    // The port's own messages (not found, no access) in the user's language.
    State().Language = env.MessageLanguage;
    port_.SetPortName(portName);
    master_.SetPort(&port_);
    QSettings settings(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
    master_.FrameGapOnly = ReadSettingsBool(settings, kKeyFrameGapOnly).value_or(false);
    QObject::connect(&session_, &TTransferSession::Progress, [this](int answers) {
      if (progress_ && !verb_.isEmpty()) {
        err_ << '\r' << env_.Program << ": " << portName_ << ": " << verb_ << " ... " << answers
             << "\033[K";
        err_.flush();
      }
    });
  }
  ~TDeviceLink() { master_.ClosePort(); }

  TTransferSession& Session() { return session_; }
  TModbusMaster& Master() { return master_; }

  // Runs what `start` starts until it ends; true when it succeeded. An empty
  // `verb` keeps the terminal's progress line to the caller.
  template <class TStart>
  bool Run(const QString& verb, TStart&& start) {
    verb_ = verb;
    QEventLoop loop;
    QObject::connect(&session_, &TTransferSession::Finished, &loop, &QEventLoop::quit);
    start(session_);
    // Every outcome, even a port that cannot be opened, comes from the loop.
    if (session_.IsRunning()) loop.exec();
    if (progress_ && !verb_.isEmpty()) {
      err_ << "\r\033[K";
      err_.flush();
    }
    return session_.Result().Ok();
  }

 private:
  QString portName_;
  const TCliEnvironment& env_;
  QTextStream& err_;
  bool progress_ = false;
  QString verb_;
  TSerialComPort port_;
  TModbusMaster master_;
  TTransferSession session_{master_};
};

// "vestrin-cli: TEXT" on standard error.
void Say(const TCliEnvironment& env, QTextStream& err, const QString& text);
// The port named by --port, else the one the communication settings chose;
// empty (and said why) when there is none.
QString ChosenPort(const TCliArgs& args, const TCliEnvironment& env, QTextStream& err);
// "KR71300", or empty for no model.
QString ModelNameOfRow(int row);
// Why the transfer on `port` failed, in the user's language.
QString FailureText(const TTransferSession& s, const QString& port, int wantedRow,
                    const TCliEnvironment& env);
// The exit code of a failed read, detect or diff --device.
int ReadFailureCode(const TSessionResult& r);
