/*
 * Helpers the device commands share: they pick the port, word the messages and map a session's
 * failure to text and exit code. Text and code are derived separately from the same
 * TSessionResult, so a new failure kind needs a look at both switches here and at the one in
 * RunWrite.
 */
#include "CliDeviceLink.h"

#include "CliDataset.h"
#include "CliDevice.h"
#include "SerialPorts.h"
#include "CliStrings.h"
#include "K38r71400Strings.h"
#include "ModelTable.h"

namespace {

QString Text(const char* key, const TCliEnvironment& env) {
  return CliText(key, env.MessageLanguage);
}

}  // namespace

void Say(const TCliEnvironment& env, QTextStream& err, const QString& text) {
  err << env.Program << ": " << text << '\n';
}

// The port named by --port, else the one the communication settings chose;
// empty (and said why) when there is none.
QString ChosenPort(const TCliArgs& args, const TCliEnvironment& env, QTextStream& err) {
  // Taken as given; whether it can be opened shows only when the transfer runs.
  if (!args.Port.isEmpty()) return args.Port;
  QSettings settings(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  const QString port = ConfiguredPortName(settings);
  // "-" is the setting for no port. The message is already out, so callers just return on an empty
  // name.
  if (port == QLatin1String("-")) {
    Say(env, err, Text("rskeinport", env));
    return {};
  }
  return port;
}

QString ModelNameOfRow(int row) {
  const TModelDescriptor* m = ModelForRow(row);
  return m ? ModelName(*m) : QString();
}

// Why the transfer on `port` failed, in the user's language.
QString FailureText(const TTransferSession& s, const QString& port, int wantedRow,
                    const TCliEnvironment& env) {
  const TSessionResult& r = s.Result();
  const TDeviceIdent& id = s.Ident();
  switch (r.Failure) {
    case TSessionFailure::None:
      return {};
    case TSessionFailure::PortUnusable:
      return Text("rsportnichtoffen", env).arg(port, r.PortReason);
    case TSessionFailure::NoAnswer:
      // With a PortReason the silence is blamed on the port and the reason quoted; without one the
      // device simply did not answer.
      return r.PortReason.isEmpty() ? Text("rskeineantwort", env).arg(port)
                                    : Text("rsportnichtoffen", env).arg(port, r.PortReason);
    case TSessionFailure::BadAnswer:
      return Text("rsfalscheantwort", env).arg(port);
    case TSessionFailure::Exception:
      return Text("rsausnahme", env).arg(r.ExceptionCode);
    case TSessionFailure::UnknownDevice:
      return Text("rsunbekanntesgeraet", env).arg(id.CodeLo).arg(id.CodeHi);
    case TSessionFailure::SpecialDevice:
      return Text("rssondergeraet", env);
    case TSessionFailure::OtherModel:
      // First the model that answered, then the one wanted.
      return Text("rsanderesmodell", env).arg(ModelNameOfRow(s.DeviceRow()),
                                              ModelNameOfRow(wantedRow));
    case TSessionFailure::DipMode:
      return Text("rsdipmodus", env);
    case TSessionFailure::Switches:
      // This text comes from the K38R71400 string table, not from the command line's own.
      return UnitText(K38r71400Strings(), "rsdipschaltersindnicht", env.MessageLanguage);
    case TSessionFailure::ChainStopped:
      return Text("rsabgelehnt", env);
  }
  return {};
}

// The exit code of a failed read, detect or diff --device.
int ReadFailureCode(const TSessionResult& r) {
  // Call it only after a failure: None also falls to the default and gives kCliNoDevice.
  switch (r.Failure) {
    case TSessionFailure::UnknownDevice:
    case TSessionFailure::SpecialDevice:
    case TSessionFailure::OtherModel:
      return kCliRefused;
    default:
      return kCliNoDevice;
  }
}
