// The widget-free transfer against the simulated device in the same process
// (the simulator's protocol layer behind a scripted port): every model's
// write with its check and read back, a device that keeps a value, the
// refusals before writing, refused requests and a port that cannot be opened.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "../link/FakeComPort.h"
#include "Crc16.h"
#include "Device.h"
#include "K38r72100.h"
#include "DeviceTable.h"
#include "K38r71400Transfer.h"
#include "ModbusMaster.h"
#include "Model.h"
#include "ModelData.h"
#include "Options.h"
#include "ProgramState.h"
#include "Protocol.h"
#include "RecordHelpers.h"
#include "TransferSession.h"

namespace {

// The simulated device at address 68 behind the scripted port.
class TSimulatedLine {
 public:
  explicit TSimulatedLine(const sim::SimOptions& options)
      : device_(*sim::FindModel(options.model), options) {
    // As vestrin-sim starts it: the K38R72100 always has its sensor-set memory.
    if (sim::HasSensorSetMemory(*sim::FindModel(options.model))) device_.PlugSensorSetMemory();
    port.Responder = [this](const QByteArray& frame) -> QByteArray {
      if (frame.size() < 4 || uint8_t(frame[0]) != 68) return {};
      const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
      const std::vector<uint8_t> pdu = sim::AnswerRequest(
          device_, std::span<const uint8_t>(bytes + 1, size_t(frame.size() - 3)), 0.0);
      if (pdu.empty()) return {};
      QByteArray answer(1, char(68));
      answer.append(reinterpret_cast<const char*>(pdu.data()), qsizetype(pdu.size()));
      const uint16_t crc = Crc16(reinterpret_cast<const uint8_t*>(answer.constData()),
                                 size_t(answer.size()), kCrcInitModbus);
      answer.append(char(crc & 0xFF));
      answer.append(char(crc >> 8));
      return answer;
    };
  }
  sim::Device& device() { return device_; }
  // Register writes the device received, beyond the identification's 5001.
  int ConfigWrites() const {
    int n = 0;
    for (const QByteArray& f : port.Written) {
      const int reg = uint8_t(f[2]) << 8 | uint8_t(f[3]);
      if ((f[1] == 6 || f[1] == 16) && reg != 5001) ++n;
    }
    return n;
  }

  TFakeComPort port;

 private:
  sim::Device device_;
};

sim::SimOptions Options(const char* model) {
  sim::SimOptions o;
  o.model = model;
  return o;
}

// Runs what `start` starts until the session ends.
template <class TStart>
bool RunSession(TTransferSession& session, TStart&& start) {
  QEventLoop loop;
  QObject::connect(&session, &TTransferSession::Finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  start();
  if (session.IsRunning()) loop.exec();
  return session.Result().Ok();
}

struct TModelCase {
  int Row;
  const char* Model;
};

class TransferSessionModels : public ::testing::TestWithParam<TModelCase> {};

TEST_P(TransferSessionModels, WritesChecksAndReadsBack) {
  const TModelCase& c = GetParam();
  TSimulatedLine line(Options(c.Model));
  TModbusMaster master;
  master.SetPort(&line.port);
  TTransferSession session(master);

  // What vestrin-cli does with a file it read: change it and write it back.
  ASSERT_TRUE(RunSession(session, [&] { session.StartRead(); }));
  TDeviceRecord record = session.ReadRecord();
  ShowConfigRecord(c.Row, record);
  SetFixedText(record.Messstelle, QStringLiteral("SESSION 1"));
  ASSERT_TRUE(RunSession(session, [&] { session.StartWrite(c.Row, record, true, "en_EN"); }))
      << int(session.Result().Failure);
  EXPECT_TRUE(session.Result().WriteFinished);
  EXPECT_GT(session.Result().WritesAcknowledged, 0);
  ASSERT_TRUE(session.Verified());
  for (const TFieldMismatch& d : session.Verify().Differences)
    ADD_FAILURE() << d.Key.toStdString() << ": " << d.Expected.toStdString() << " -> "
                  << d.Actual.toStdString();
  EXPECT_EQ(line.device().Saves(), 1);

  ASSERT_TRUE(RunSession(session, [&] { session.StartRead(); }));
  EXPECT_EQ(session.DeviceRow(), c.Row);
  EXPECT_EQ(FixedTextToString(session.ReadRecord().Messstelle).trimmed(), "SESSION 1");
}

INSTANTIATE_TEST_SUITE_P(Models, TransferSessionModels,
                         ::testing::Values(TModelCase{kRowKR71300, "KR71300"},
                                           TModelCase{kRowKR71500, "KR71500"},
                                           TModelCase{kRowKR71700, "KR71700"},
                                           TModelCase{kRowKR71900, "KR71900"},
                                           TModelCase{kRowK38R71400, "K38R71400"},
                                           TModelCase{kRowK38R72100, "K38R72100"},
                                           TModelCase{kRowKR71100, "KR71100"}),
                         [](const ::testing::TestParamInfo<TModelCase>& info) {
                           return std::string(info.param.Model);
                         });

TEST(TransferSession, CheckNamesTheFieldTheDeviceKept) {
  sim::SimOptions o = Options("KR71300");
  o.faults.ignoredWrites = {5207};
  TSimulatedLine line(o);
  TModbusMaster master;
  master.SetPort(&line.port);
  TTransferSession session(master);
  TDeviceRecord record = TTransferSession::FreshRecord(kRowKR71300);
  record.Pc.Fehler = 1;
  ASSERT_TRUE(RunSession(session, [&] { session.StartWrite(kRowKR71300, record, true, "en_EN"); }));
  ASSERT_EQ(session.Verify().Differences.size(), 1u);
  EXPECT_EQ(session.Verify().Differences[0].Key, "on_error");
}

TEST(TransferSession, RefusalsBeforeWritingSendNoSetting) {
  struct TCase {
    const char* Name;
    int Row;
    sim::SimOptions Sim;
    TSessionFailure Failure;
  };
  sim::SimOptions dip = Options("KR71300");
  dip.pcMode = false;
  sim::SimOptions switches = Options("K38R71400");
  switches.info20 = 1;
  const TCase cases[] = {
      {"another model", kRowKR71300, Options("KR71900"), TSessionFailure::OtherModel},
      {"DIP mode", kRowKR71300, dip, TSessionFailure::DipMode},
      {"switches not OFF", kRowK38R71400, switches, TSessionFailure::Switches},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSimulatedLine line(c.Sim);
    TModbusMaster master;
    master.SetPort(&line.port);
    TTransferSession session(master);
    EXPECT_FALSE(RunSession(session, [&] {
      session.StartWrite(c.Row, TTransferSession::FreshRecord(c.Row), true, "en_EN");
    }));
    EXPECT_EQ(session.Result().Failure, c.Failure);
    EXPECT_FALSE(session.Result().AnythingWritten());
    EXPECT_EQ(line.ConfigWrites(), 0);
  }
}

TEST(TransferSession, RefusedRequestEndsTheReadAndUnopenedPortSaysWhy) {
  sim::SimOptions o = Options("KR71500");
  o.faults.exceptions[5150] = 4;
  TSimulatedLine line(o);
  TModbusMaster master;
  master.SetPort(&line.port);
  TTransferSession session(master);
  EXPECT_FALSE(RunSession(session, [&] { session.StartRead(); }));
  EXPECT_EQ(session.Result().Failure, TSessionFailure::Exception);
  EXPECT_EQ(session.Result().ExceptionCode, 4);

  // A refused write after others were taken: the device may hold part of it.
  o.faults.exceptions = {{5207, 4}};
  TSimulatedLine partly(o);
  master.SetPort(&partly.port);
  EXPECT_FALSE(RunSession(session, [&] {
    session.StartWrite(kRowKR71500, TTransferSession::FreshRecord(kRowKR71500), true, "en_EN");
  }));
  EXPECT_EQ(session.Result().Failure, TSessionFailure::Exception);
  EXPECT_TRUE(session.Result().AnythingWritten());

  partly.port.FailOpen = true;
  master.ClosePort();
  EXPECT_FALSE(RunSession(session, [&] { session.StartRead(); }));
  EXPECT_EQ(session.Result().Failure, TSessionFailure::PortUnusable);
  EXPECT_EQ(session.Result().PortReason, "no such device");
  master.SetPort(nullptr);  // `partly` goes before the master
}

// A model window's transfer: the device is identified by the window, the
// window's handler passes the answers on and its popup times the transfer.
class TransferSessionForWindow : public ::testing::Test {
 protected:
  // Identifies the simulated device as the command line does and then
  // routes the answers as the window does.
  TDeviceIdent Identify(TSimulatedLine& line) {
    master.SetPort(&line.port);
    EXPECT_TRUE(RunSession(session, [&] { session.StartDetect(); }));
    const TDeviceIdent ident = session.Ident();
    session.SetProgramState(program);
    master.SetResponseHandler([this](const uint8_t* frame, uint32_t flags, int length) {
      session.TakeAnswer(frame, flags, length);
    });
    return ident;
  }
  void TearDown() override { master.SetPort(nullptr); }

  TModbusMaster master;
  TTransferSession session{master};
  TProgramState program;
};

TEST_F(TransferSessionForWindow, ChainsRunOnTheIdentityGivenWithoutAskingAgain) {
  sim::SimOptions o = Options("KR71300");
  o.pcMode = false;
  TSimulatedLine line(o);
  TDeviceIdent ident = Identify(line);
  int stepsAnswered = 0;
  QObject::connect(&session, &TTransferSession::StepAnswered, [&] { ++stepsAnswered; });
  int answers = 0;
  QObject::connect(&session, &TTransferSession::Progress, [&](int n) { answers = n; });

  const std::unique_ptr<TTransferSteps> steps = ModelDataForRow(kRowKR71300)->MakeSteps();
  const size_t before = line.port.Written.size();
  TDeviceRecord start = TTransferSession::FreshRecord(kRowKR71300);
  ASSERT_TRUE(RunSession(session, [&] {
    session.RunRead(kRowKR71300, ident, start);
    // The step in flight is where the rest of the program looks for it.
    EXPECT_EQ(program.ComStep, steps->FirstRead().Step);
  }));
  // No identification of its own: the read chain's first request comes first.
  ASSERT_GT(line.port.Written.size(), before);
  const QByteArray first = line.port.Written[before];
  const TModbusRequest read = steps->FirstRead().Request;
  EXPECT_EQ(uint8_t(first[1]), read.Function);
  EXPECT_EQ(QByteArray(first.constData() + 2, qsizetype(read.Data.size())),
            QByteArray(reinterpret_cast<const char*>(read.Data.data()),
                       qsizetype(read.Data.size())));
  EXPECT_EQ(program.ComStep, 0);
  // The popup's bar moves for every answer that leads to another request.
  EXPECT_EQ(stepsAnswered, answers - 1);
  EXPECT_EQ(session.ReadRecord().MatchState, TMatchState::Matches);
  EXPECT_EQ(session.ReadRecord().CodeLo, ident.CodeLo);

  // The window has warned about the DIP switches and writes: no refusal.
  TDeviceRecord record = session.ReadRecord();
  SetFixedText(record.Messstelle, QStringLiteral("WINDOW"));
  ASSERT_TRUE(RunSession(session, [&] {
    session.RunWrite(kRowKR71300, ident, record, true);
  })) << int(session.Result().Failure);
  EXPECT_TRUE(session.Result().WriteFinished);
  ASSERT_TRUE(session.Verified());
  EXPECT_TRUE(session.Verify().Differences.empty());
  // A device on its switches takes the tag alone.
  EXPECT_EQ(FixedTextToString(session.ReadRecord().Messstelle).trimmed(), "WINDOW");
}

TEST_F(TransferSessionForWindow, StoppedChainNamesItsStepAndANewTransferReplacesAWaitingOne) {
  sim::SimOptions switches = Options("K38R71400");
  switches.info20 = 1;
  TSimulatedLine line(switches);
  const TDeviceIdent ident = Identify(line);
  const TDeviceRecord record = TTransferSession::FreshRecord(kRowK38R71400);
  EXPECT_FALSE(RunSession(session, [&] {
    session.RunWrite(kRowK38R71400, ident, record, true);
  }));
  EXPECT_EQ(session.Result().StoppedStep, kK38StepCheckSwitches);
  EXPECT_EQ(line.ConfigWrites(), 0);

  // A device that falls silent: the session waits, the window's popup
  // reports it. The next transfer must not be blocked by the one given up.
  auto responder = line.port.Responder;
  line.port.Responder = nullptr;
  session.RunRead(kRowK38R71400, ident, record);
  QEventLoop wait;
  QTimer::singleShot(100, &wait, &QEventLoop::quit);
  wait.exec();
  EXPECT_TRUE(session.IsRunning());
  line.port.Responder = responder;
  EXPECT_TRUE(RunSession(session, [&] { session.RunRead(kRowK38R71400, ident, record); }))
      << int(session.Result().Failure);
}

}  // namespace
