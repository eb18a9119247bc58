// vestrin-cli against vestrin-sim on a pseudo-terminal, run as a user runs it:
// every fault the simulator can make ends read, write and diff --device with
// its message and exit code and no output file; a write says whether anything
// was written; refusals before writing send no write; the check after writing
// names what the device did not take; detect and ports report the device.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "SimProcess.h"

namespace {

// Code keeps -1 when the program cannot be started or does not end in time. No test here expects
// -1, so such a run fails at the comparison of the exit code.
struct TRun {
  int Code = -1;
  QString Out;
  QString Err;
};

// The child gets a copy of the test's own environment, which is how VESTRIN_EXTRA_PORTS, set with
// qputenv in the scan test, reaches it. VESTRIN_PORT is taken out so that a value in the tester's
// shell cannot influence a run. Since the tests match message text, the language is set for each
// run.
TRun RunCli(const QStringList& arguments, const QString& language = "en") {
  QProcess p;
  p.setProgram(QStringLiteral(VESTRIN_CLI));
  p.setArguments(arguments);
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("LANGUAGE", language);
  e.remove("VESTRIN_PORT");
  p.setProcessEnvironment(e);
  p.start();
  TRun run;
  // On a timeout the outputs stay empty, and the destructor of QProcess kills a program that still
  // runs.
  if (!p.waitForFinished(60000)) return run;
  run.Code = p.exitCode();
  run.Out = QString::fromUtf8(p.readAllStandardOutput());
  run.Err = QString::fromUtf8(p.readAllStandardError());
  return run;
}

// Writes the simulator received, beyond the identification's 5001.
QStringList Writes(const SimProcess& sim) {
  QStringList out;
  // Function codes 06 and 10 count as writes. A line such as "RX fn=06 reg=5150 ..." is cut to
  // "fn=06 reg=5150", which the tests then search for register numbers.
  for (const QString& line : sim.traffic())
    if ((line.startsWith("RX fn=06") || line.startsWith("RX fn=10")) &&
        !line.contains("reg=5001"))
      out << line.section(' ', 1, 2);
  return out;
}

// Each test starts the simulator itself, because the options that shape the device differ from
// test to test. The directory is new for each test, so what lies in it afterwards comes from that
// test alone.
class CliDevice : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // The test with a missing port starts no simulator, hence the question first. A simulator that
  // does not stop properly fails the test even if its body passed.
  void TearDown() override {
    if (sim.isRunning()) EXPECT_TRUE(sim.stop());
  }
  void Start(const QStringList& args) {
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
  }
  // A KR71300 file that differs from the simulator's defaults.
  QString File(const QStringList& assignments = {"on_error=1", "tag=CLI 1"},
               const QString& model = "KR71300") {
    // The path is the same on every call, so a test can hold one such file at a time. An earlier
    // one is removed first, so that a failing `new` cannot leave old contents behind to be taken
    // for the new file.
    const QString path = dir.filePath("in.dat");
    QFile::remove(path);
    const TRun r = RunCli(QStringList{"new", model} + assignments + QStringList{"-o", path});
    // EXPECT and not ASSERT, because the fatal assertions of GoogleTest need a function that
    // returns void.
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    return path;
  }
  // The fixture only names this path and does not create it, so a file found there was written by
  // the program under test.
  QString Out() const { return dir.filePath("out.dat"); }

  SimProcess sim;
  QTemporaryDir dir;
};

// --- The fault table ---------------------------------------------------------

enum class TCommand { Read, Write, DiffDevice };

// One row is one command under one fault. Written selects which of two sentences a write must
// print, and in the table it goes together with code 7, while false goes with code 4.
struct TFaultCase {
  std::string Name;
  QStringList Fault;  // simulator options that make the fault
  TCommand Command;
  int Code;
  const char* Message;  // part of the message on stderr
  bool Written;         // write: the device acknowledged part of the write
};

// Crosses three commands with eight faults and adds one fault that only a write can meet, which
// gives 3 * 8 + 1 = 25 cases.
std::vector<TFaultCase> FaultCases() {
  const QStringList silent{"--silent"};
  const QStringList badCrc{"--bad-crc-every", "1"};
  const QStringList address{"--answer-address", "1"};
  // This also ends a write with code 4 and Written false, so the refusal must come before the
  // device has acknowledged any part of the write.
  const QStringList exceptionAtTag{"--exception", "5150"};
  // An answer that comes too late must look to the user just like no answer: same message and same
  // code as for a silent device.
  const QStringList late{"--delay", "3500"};
  const QStringList partial{"--drop-mid", "2"};
  // Identification (4 requests) and two more, then nothing: a read with its
  // serial number and firmware, a write with its tag and set.
  const QStringList dropMidChain{"--answer-first", "6"};
  // The same option as for partial_answer, but later in the exchange. With 2 a write has changed
  // nothing yet, with 6 part of it is already acknowledged, so the expected code goes from 4 to 7.
  const QStringList halfAnswerMidChain{"--drop-mid", "6"};
  const QStringList exceptionMidWrite{"--exception", "5207"};
  const char* none = "No answer from the device";
  const char* refused = "The device refused a request";
  const char* other = "Answer from another address";
  std::vector<TFaultCase> cases;
  for (const auto& commandAndName :
       {std::pair{TCommand::Read, "read"}, std::pair{TCommand::Write, "write"},
        std::pair{TCommand::DiffDevice, "diff"}}) {
    // Named copies, not structured bindings: a lambda may not capture those
    // before C++20 support is complete in every compiler the build takes.
    const TCommand command = commandAndName.first;
    const char* const name = commandAndName.second;
    const bool write = command == TCommand::Write;
    // The lambda holds references to the loop's locals, which is sound because it is called only
    // within the same pass. It builds names such as "write_drop_mid_chain"; GoogleTest wants them
    // unique and made of letters, digits and underscores.
    auto add = [&](const char* fault, const QStringList& options, int code, const char* message,
                   bool written) {
      cases.push_back({std::string(name) + "_" + fault, options, command, code, message, written});
    };
    add("silent", silent, 4, none, false);
    add("bad_crc", badCrc, 4, none, false);
    add("wrong_address", address, 4, other, false);
    add("exception", exceptionAtTag, 4, refused, false);
    add("late", late, 4, none, false);
    add("partial_answer", partial, 4, none, false);
    // The same break in the exchange means different things: a read or diff has merely failed and
    // gives 4, a write leaves the device half changed and gives 7.
    add("drop_mid_chain", dropMidChain, write ? 7 : 4, none, write);
    add("half_answer_mid_chain", halfAnswerMidChain, write ? 7 : 4, none, write);
    if (write) add("exception_mid_write", exceptionMidWrite, 7, refused, true);
  }
  return cases;
}

class CliDeviceFault : public CliDevice, public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(CliDeviceFault, EndsWithItsMessageAndCodeAndNoPartialFile) {
  const TFaultCase& c = GetParam();
  // Made for a read too, although that does not use it, so that the directory holds exactly one
  // file before each command. The count of files below relies on this.
  const QString file = File();
  Start(QStringList{"--model", "KR71300"} + c.Fault);
  TRun r;
  switch (c.Command) {
    case TCommand::Read:
      r = RunCli({"read", "--port", sim.portPath(), "-o", Out()});
      break;
    case TCommand::Write:
      r = RunCli({"write", file, "--port", sim.portPath()});
      break;
    case TCommand::DiffDevice:
      r = RunCli({"diff", file, "--device", "--port", sim.portPath()});
      break;
  }
  EXPECT_EQ(r.Code, c.Code) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains(c.Message)) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Out())) << "no file from a failed read";
  // The one file is in.dat. Hidden files are counted as well, so a temporary with a leading dot
  // would raise the number to 2 and fail the test.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";
  // Both sentences are checked in both directions, so a write must print exactly the one that
  // fits. With Written true, "may hold part of it" has to be there and "Nothing written." must be
  // missing.
  if (c.Command == TCommand::Write) {
    EXPECT_EQ(r.Err.contains("may hold part of it"), c.Written) << r.Err.toStdString();
    EXPECT_EQ(r.Err.contains("Nothing written."), !c.Written) << r.Err.toStdString();
    if (!c.Written) EXPECT_EQ(sim.dump().value("saves").toInt(), 0);
    // Holds for every write case, also for those that broke off after the device had acknowledged
    // something.
    EXPECT_FALSE(Writes(sim).join(' ').contains("reg=8212")) << "never told to take it over";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, CliDeviceFault, ::testing::ValuesIn(FaultCases()),
                         [](const ::testing::TestParamInfo<TFaultCase>& info) {
                           return info.param.Name;
                         });

// --- Refused before writing ----------------------------------------------------

struct TRefusalCase {
  const char* Name;
  const char* FileModel;
  // Includes --model, so the device can be another one than FileModel: in another_model the file
  // is for a KR71300 and the simulator plays a KR71500.
  QStringList Sim;
  const char* Message;
};

class CliDeviceRefusal : public CliDevice, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(CliDeviceRefusal, SendsNoWriteAndSaysSo) {
  const TRefusalCase& c = GetParam();
  const QString file = File({"tag=NEW"}, c.FileModel);
  Start(c.Sim);
  const TRun r = RunCli({"write", file, "--port", sim.portPath()});
  // A refusal has its own code, apart from 4 for a failed exchange with nothing written and 7 for
  // a write that broke off midway.
  EXPECT_EQ(r.Code, 5) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains(c.Message)) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains("Nothing written.")) << r.Err.toStdString();
  // The three registers are allowed in every case of the table, and an empty list passes as well.
  // The count of saves below must be 0 in any case.
  const QStringList writes = Writes(sim);
  // The K38R72100's write-enable cycle changes no setting; its tag write is refused.
  for (const QString& w : writes)
    EXPECT_TRUE(w.contains("reg=8000") || w.contains("reg=5500") || w.contains("reg=5150"))
        << w.toStdString();
  EXPECT_EQ(sim.dump().value("saves").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CliDeviceRefusal,
    ::testing::Values(
        TRefusalCase{"another_model", "KR71300", {"--model", "KR71500"},
                     "The connected device is a KR71500, not a KR71300"},
        TRefusalCase{"dip_mode", "KR71300", {"--model", "KR71300", "--mode", "dip"},
                     "works with its DIP switches"},
        TRefusalCase{"k38r71400_switches", "K38R71400",
                     {"--model", "K38R71400", "--switches", "S1-1"}, "OFF"},
        TRefusalCase{"k38r72100_refusing_write_enable", "K38R72100",
                     {"--model", "K38R72100", "--write-enable", "refusing"},
                     "The device refused the write"}),
    [](const ::testing::TestParamInfo<TRefusalCase>& info) {
      return std::string(info.param.Name);
    });

// --- Verification ----------------------------------------------------------------

TEST_F(CliDevice, WriteNamesEveryFieldTheDeviceDidNotTake) {
  const QString file = File({"on_error=1", "tag=CLI 1"});
  // The simulator drops what is sent to 5207, so the loss shows only when the values are read
  // back. The tag is taken as usual and must therefore not be listed.
  Start({"--model", "KR71300", "--ignore-write", "5207"});
  const TRun r = RunCli({"write", file, "--port", sim.portPath()});
  EXPECT_EQ(r.Code, 6) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains("The device did not take the following values:"))
      << r.Err.toStdString();
  // One line, the error behaviour, as sent -> as the device holds it.
  const QStringList lines = r.Out.split('\n', Qt::SkipEmptyParts);
  // Has to be fatal, since the next line indexes the list and an empty one would end the test
  // program.
  ASSERT_EQ(lines.size(), 1) << r.Out.toStdString();
  EXPECT_TRUE(lines[0].contains(" -> ")) << r.Out.toStdString();
  // The file asked for on_error=1 and the register still holds 0, so the reported difference is
  // real and not just a message.
  EXPECT_EQ(sim.registers().value(5207), 0);

  // Without the check the same write passes; the German message is German.
  const TRun unchecked = RunCli({"write", file, "--port", sim.portPath(), "--no-verify"}, "de");
  EXPECT_EQ(unchecked.Code, 0) << unchecked.Err.toStdString();
  EXPECT_TRUE(unchecked.Err.contains("geschrieben")) << unchecked.Err.toStdString();
}

TEST_F(CliDevice, K38r72100WriteRunsTheWriteEnableCycleAndTheSetDownload) {
  // Type B needs sensor set 2; the device holds set 1 and refuses its tag
  // until the write-enable cycle ran.
  const QString file = File({"sensor=16", "tag=FT 2"}, "K38R72100");
  Start({"--model", "K38R72100", "--held-set", "1"});
  const TRun r = RunCli({"write", file, "--port", sim.portPath()});
  EXPECT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
  EXPECT_TRUE(Writes(sim).join(' ').contains("reg=8000"));
  // The set number is in the high byte: a value of 0x0200 (512) shifted right by 8 gives 2,
  // whatever the low byte holds.
  EXPECT_EQ(sim.registers().value(5100) >> 8, 2) << "the device holds set 2 now";
}

TEST_F(CliDevice, DiffDeviceListsTheFieldsLikeDiffOfTwoFiles) {
  const QString file = File({"on_error=1", "tag=CLI 1"});
  Start({"--model", "KR71300", "--tag", "DEVICE"});
  const TRun r = RunCli({"diff", file, "--device", "--port", sim.portPath(), "--json"});
  EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
  // Output that is not JSON gives an empty array here, so the checks of the keys below fail
  // instead of the test crashing.
  const QJsonArray a = QJsonDocument::fromJson(r.Out.toUtf8()).array();
  QStringList keys;
  for (const QJsonValue& v : a) keys << v.toObject().value("key").toString();
  EXPECT_TRUE(keys.contains("tag")) << r.Out.toStdString();
  EXPECT_TRUE(keys.contains("on_error")) << r.Out.toStdString();
  EXPECT_TRUE(Writes(sim).isEmpty()) << "diff changes nothing";
}

// --- Detect and ports -----------------------------------------------------------

TEST_F(CliDevice, DetectReportsTheDevice) {
  Start({"--model", "KR71900", "--serial", "4711", "--tag", "FT 9", "--mode", "dip"});
  const TRun r = RunCli({"detect", "--port", sim.portPath(), "--json"});
  ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8()).object();
  EXPECT_EQ(o.value("port").toString(), sim.portPath());
  EXPECT_EQ(o.value("model").toString(), "KR71900");
  // The serial number is reported with eight digits, so 4711 comes back with four leading zeros.
  EXPECT_EQ(o.value("serial").toString(), "00004711");
  EXPECT_EQ(o.value("tag").toString(), "FT 9");
  EXPECT_EQ(o.value("mode").toString(), "dip");
  EXPECT_FALSE(o.value("firmware").toString().isEmpty());
  // A missing key would be undefined, for which isNull() is false. The key must therefore be
  // present with the value null.
  EXPECT_TRUE(o.value("error").isNull());

  const TRun text = RunCli({"detect", "--port", sim.portPath()}, "de");
  EXPECT_EQ(text.Code, 0);
  EXPECT_TRUE(text.Out.contains("Modell: KR71900")) << text.Out.toStdString();
  EXPECT_TRUE(text.Out.contains("Betriebsart: DIP-Schalter")) << text.Out.toStdString();
}

TEST_F(CliDevice, ScanReportsEveryListedPortAndPortsListsThem) {
  Start({"--model", "KR71900"});
  const QString missing = dir.filePath("no-such-port");
  // Set in the test's own process because RunCli copies that environment. It is removed right
  // after the two runs and before the first check, so that later tests do not inherit it.
  qputenv("VESTRIN_EXTRA_PORTS", (sim.portPath() + "," + missing).toLocal8Bit());
  const TRun ports = RunCli({"ports"});
  const TRun scan = RunCli({"detect", "--scan", "--json", "--quiet"});
  qunsetenv("VESTRIN_EXTRA_PORTS");
  EXPECT_EQ(ports.Code, 0);
  EXPECT_TRUE(ports.Out.split('\n').contains(sim.portPath())) << ports.Out.toStdString();
  EXPECT_TRUE(ports.Out.split('\n').contains(missing));
  EXPECT_EQ(scan.Code, 0) << scan.Err.toStdString();
  // The machine may have serial ports of its own in the list, so the loop looks for the two known
  // paths and does not count entries. The missing port must appear with a null model and an error
  // text, while the scan as a whole still ends with 0.
  bool sawDevice = false, sawMissing = false;
  for (const QJsonValue& v : QJsonDocument::fromJson(scan.Out.toUtf8()).array()) {
    const QJsonObject o = v.toObject();
    if (o.value("port").toString() == sim.portPath())
      sawDevice = o.value("model").toString() == "KR71900";
    if (o.value("port").toString() == missing)
      sawMissing = o.value("model").isNull() && !o.value("error").toString().isEmpty();
  }
  EXPECT_TRUE(sawDevice) << scan.Out.toStdString();
  EXPECT_TRUE(sawMissing) << scan.Out.toStdString();
}

TEST_F(CliDevice, NoPortIsAClearMessage) {
  const TRun r = RunCli({"read", "--port", dir.filePath("gone"), "-o", Out()}, "fr");
  // A port that cannot be opened shares its code with a device that does not answer.
  EXPECT_EQ(r.Code, 4);
  EXPECT_TRUE(r.Err.contains("ne peut pas")) << r.Err.toStdString();
  // Only the program's own message: the serial layer's log lines would say
  // the same again in English.
  EXPECT_FALSE(r.Err.contains("link.")) << r.Err.toStdString();
  EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Out()));
}

}  // namespace
