/*
 * Runs the device commands. Apart from the port listing, they choose a port, build a TDeviceLink
 * on it, run one transfer to its end and turn the session's result into output and an exit code.
 * Commands that need a dataset file open it before they look for a port, so a bad file never
 * reaches the device. The session belongs to the link, so references taken from it are good only
 * while the link lives. Messages use the environment's language, printed data the language passed
 * in.
 */
#include "CliDevice.h"

#include <QEventLoop>
#include <QSettings>

#include "CliCommands.h"
#include "CliDataset.h"
#include "CliDeviceLink.h"
#include "CliStrings.h"
#include "ComSettings.h"
#include "K38r71400Strings.h"
#include "ModbusMaster.h"
#include "ModelData.h"
#include "ModelTable.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "SerialComPort.h"
#include "SerialPorts.h"
#include "TransferSession.h"

namespace {

QString Text(const char* key, const TCliEnvironment& env) { return CliText(key, env.MessageLanguage); }

// The record the window shows after a read.
TDeviceRecord ShownReadRecord(const TTransferSession& s) {
  // Adjusts a copy and leaves the session's record as read. The saved file and the comparison with
  // a file both go through here, so they see the same values.
  TDeviceRecord r = s.ReadRecord();
  ShowConfigRecord(s.DeviceRow(), r);
  return r;
}

QJsonValue TextOrNull(const QString& text) {
  return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

}  // namespace

// Finding no ports is not an error: the output is empty and the code still kCliOk.
int RunPorts(const TCliArgs&, const TCliEnvironment&, QTextStream& out, QTextStream&) {
  for (const QString& port : SerialPortList()) out << port << '\n';
  return kCliOk;
}

// Asks one port, or with Scan each listed port in turn. One answering device is enough for kCliOk,
// even if its model is unknown; kCliNoDevice means that no port gave a usable answer.
int RunDetect(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
              QTextStream& out, QTextStream& err) {
  QStringList ports;
  if (args.Scan) {
    ports = SerialPortList();
    if (ports.isEmpty()) {
      Say(env, err, Text("rskeineports", env));
      return kCliNoDevice;
    }
  } else {
    const QString port = ChosenPort(args, env, err);
    if (port.isEmpty()) return kCliNoDevice;
    ports << port;
  }
  std::vector<TJsonObject> found;
  bool any = false;
  for (const QString& port : ports) {
    // Each port gets its own link, whose destructor closes the port at the end of the pass, before
    // the next one is tried.
    TDeviceLink link(port, args, env, err);
    const bool ok =
        link.Run(Text("rserkennen", env), [](TTransferSession& s) { s.StartDetect(); });
    const TTransferSession& s = link.Session();
    const TDeviceIdent& id = s.Ident();
    const TDeviceRecord& r = s.ReadRecord();
    // Three outcomes follow from ok and known: no answer, an answer with a code that has no model
    // row, and a recognised model. Serial number and tag are taken only from the last.
    const bool known = ok && s.DeviceRow() >= 0;
    const QString model =
        known ? ModelNameOfRow(s.DeviceRow())
              : ok ? CliText("rsunbekanntesgeraet", language).arg(id.CodeLo).arg(id.CodeHi)
                   : QString();
    // Padded to eight digits: 12345 becomes "00012345". Zero counts as no serial number and turns
    // into null in JSON.
    const QString serial = known && r.SerialNo ? QString::asprintf("%08u", unsigned(r.SerialNo))
                                               : QString();
    const QString firmware = ok ? FormatFirmware(id.Firmware) : QString();
    const QString tag = known ? FixedTextToString(r.Messstelle).trimmed() : QString();
    // Any PcMode other than 1 is reported as "dip".
    const QString mode = ok ? (id.PcMode == 1 ? QStringLiteral("pc") : QStringLiteral("dip"))
                            : QString();
    // No particular model is wanted here, hence row -1.
    const QString error = ok ? QString() : FailureText(s, port, -1, env);
    any = any || ok;
    // Failed ports are collected too, with the reason under "error", so in JSON mode a failure is
    // told there and not on `err`.
    if (args.Json) {
      // The code is packed low byte first, as in TOpenedDataset::DeviceCode. A recognised device
      // with a blank tag gives "", an unrecognised one null.
      found.push_back({
          {QStringLiteral("port"), port},
          {QStringLiteral("model"), known ? QJsonValue(model) : QJsonValue(QJsonValue::Null)},
          {QStringLiteral("code"), ok ? QJsonValue(id.CodeLo | id.CodeHi << 8)
                                      : QJsonValue(QJsonValue::Null)},
          {QStringLiteral("firmware"), TextOrNull(firmware)},
          {QStringLiteral("serial"), TextOrNull(serial)},
          {QStringLiteral("tag"), known ? QJsonValue(tag) : QJsonValue(QJsonValue::Null)},
          {QStringLiteral("mode"), TextOrNull(mode)},
          {QStringLiteral("error"), TextOrNull(error)},
      });
      continue;
    }
    if (!ok) {
      // A scan reports every port; a single port's failure is the message.
      if (args.Scan)
        out << port << ": " << error << '\n';
      else
        Say(env, err, error);
      continue;
    }
    const auto line = [&](const char* key, const QString& value) {
      out << CliText(key, language) << ": " << value << '\n';
    };
    line("rsanschluss", port);
    line("rsmodell", model);
    line("rsfirmware", firmware);
    if (known) {
      line("rsseriennummer", serial);
      line("rsmessstelle", tag);
    }
    line("rsbetriebsart", CliText(id.PcMode == 1 ? "rsmoduspc" : "rsmodusdip", language));
    // A blank line separates the devices of a scan.
    if (args.Scan) out << '\n';
  }
  // A scan prints an array, even for one port. Without it the loop ran exactly once and stored one
  // object, so front() exists.
  if (args.Json) {
    if (args.Scan)
      out << JsonText(found, args.Compact);
    else
      out << JsonText(found.front(), args.Compact);
  }
  return any ? kCliOk : kCliNoDevice;
}

// The data goes to the file args.Output and the messages to `err`; nothing is printed on `out`.
int RunRead(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out, QTextStream& err) {
  (void)out;
  const QString port = ChosenPort(args, env, err);
  if (port.isEmpty()) return kCliNoDevice;
  TDeviceLink link(port, args, env, err);
  if (!link.Run(Text("rslesen", env), [](TTransferSession& s) { s.StartRead(); })) {
    Say(env, err, FailureText(link.Session(), port, -1, env));
    return ReadFailureCode(link.Session().Result());
  }
  const TTransferSession& s = link.Session();
  // Row and record both come from the session, so the file is encoded for the model that answered.
  const std::vector<uint8_t> image =
      DatasetImage(*ModelDataForRow(s.DeviceRow()), ShownReadRecord(s));
  // A file that cannot be written gives kCliError, which keeps it apart from the device failures
  // above.
  if (WriteDatasetBytes(args.Output, image) != TDatasetWriteResult::Ok) {
    Say(env, err, args.Output + QStringLiteral(": ") +
                      FrameTextIn(FrameText::FileWriteError, env.MessageLanguage));
    return kCliError;
  }
  if (!args.Quiet)
    Say(env, err, Text("rsgelesen", env).arg(ModelNameOfRow(s.DeviceRow()), args.Output));
  return kCliOk;
}

// The exit code tells how far the write got: finished but unchecked, broken off part way, or not
// begun. The tests below run in that order.
int RunWrite(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
             QTextStream& out, QTextStream& err) {
  const TOpenedDataset dataset = OpenDataset(args.Files.value(0));
  if (dataset.Failure != TOpenFailure::None) {
    Say(env, err, OpenFailureText(dataset, env.MessageLanguage));
    Say(env, err, Text("rsnichtsgeschrieben", env));
    return kCliError;
  }
  const QString port = ChosenPort(args, env, err);
  if (port.isEmpty()) return kCliNoDevice;
  TDeviceLink link(port, args, env, err);
  const bool verify = !args.NoVerify;
  // The captures by reference hold because Run calls this before it returns.
  const bool ok = link.Run(Text("rsschreiben", env), [&](TTransferSession& s) {
    s.StartWrite(dataset.Row, dataset.Record, verify, language);
  });
  const TTransferSession& s = link.Session();
  const TSessionResult& r = s.Result();
  if (!ok) {
    Say(env, err, FailureText(s, port, dataset.Row, env));
    // Tested before AnythingWritten(), so that a completed write is not reported as a partial one.
    if (r.WriteFinished) {
      // Written; only the check after it failed.
      Say(env, err, Text("rsgeschriebennichtgeprueft", env));
      return kCliNoDevice;
    }
    if (r.AnythingWritten()) {
      Say(env, err, Text("rsteilweisegeschrieben", env));
      return kCliPartWritten;
    }
    Say(env, err, Text("rsnichtsgeschrieben", env));
    // Nothing was written. The listed cases are refusals, where trying again without changing
    // something does not help; the rest are port or communication failures.
    switch (r.Failure) {
      case TSessionFailure::OtherModel:
      case TSessionFailure::SpecialDevice:
      case TSessionFailure::UnknownDevice:
      case TSessionFailure::DipMode:
      case TSessionFailure::Switches:
      case TSessionFailure::ChainStopped:
        return kCliRefused;
      default:
        return kCliNoDevice;
    }
  }
  // The check result is consulted only if a check was asked for. Each line shows the value sent,
  // then the one the device holds.
  if (verify && !s.Verify().Differences.empty()) {
    Say(env, err, Text("rsnichtuebernommen", env));
    for (const TFieldMismatch& d : s.Verify().Differences)
      out << d.Label << ": " << d.Expected << " -> " << d.Actual << '\n';
    return kCliNotTaken;
  }
  if (!args.Quiet)
    Say(env, err,
        Text(verify ? "rsgeschriebengeprueft" : "rsgeschrieben", env)
            .arg(ModelNameOfRow(dataset.Row), port));
  return kCliOk;
}

// Compares the file as side A with the device as side B, so a printed line reads "file -> device".
int RunDiffDevice(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
                  QTextStream& out, QTextStream& err) {
  const TOpenedDataset dataset = OpenDataset(args.Files.value(0));
  if (dataset.Failure != TOpenFailure::None) {
    Say(env, err, OpenFailureText(dataset, env.MessageLanguage));
    return kCliError;
  }
  const QString port = ChosenPort(args, env, err);
  if (port.isEmpty()) return kCliNoDevice;
  TDeviceLink link(port, args, env, err);
  // The file's row goes to the read and to FailureText, so a message about another model can name
  // both.
  if (!link.Run(Text("rslesen", env),
                [&](TTransferSession& s) { s.StartRead(dataset.Row); })) {
    Say(env, err, FailureText(link.Session(), port, dataset.Row, env));
    return ReadFailureCode(link.Session().Result());
  }
  const TDeviceRecord device = ShownReadRecord(link.Session());
  // Both sides are described with the same row and language, so labels and texts cannot differ for
  // any reason but the values.
  const TConfigDescription a = DescribeConfig(dataset.Row, dataset.Record, language, 0);
  const TConfigDescription b = DescribeConfig(dataset.Row, device, language, 0);
  const std::vector<TFieldDifference> differences = DiffFields(a, b);
  PrintDifferences(differences, args, out);
  // Same codes as a diff of two files: 0 for equal, 1 for different.
  return differences.empty() ? kCliOk : kCliDifferent;
}
