#include "TransferSession.h"

#include <QDateTime>
#include <QTimer>

#include "ComPort.h"
#include "DeviceStamp.h"
#include "K38r71400Transfer.h"
#include "K38r72100Transfer.h"
#include "ModbusMaster.h"
#include "ModelData.h"
#include "ModelTable.h"
#include "PresenceSteps.h"

namespace {
// A chain's request has its answer, repeats included, well within this: three
// tries of the master's response time-out plus the frame gap of each.
constexpr int kAnswerGuardMs =
    (1 + 2) * (TModbusMaster::kResponseTimeoutMs + TModbusMaster::kFrameGapMs) + 500;
constexpr int kSlaveAddress = TModbusMaster::kDefaultAddress;
}  // namespace

TTransferSession::TTransferSession(TModbusMaster& master, QObject* parent)
    : QObject(parent), master_(master), program_(&State()) {
  guard_ = new QTimer(this);
  guard_->setSingleShot(true);
  connect(guard_, &QTimer::timeout, this, &TTransferSession::OnGuard);
}

TTransferSession::~TTransferSession() {
  // The window's handler is the window's to remove.
  if (IsRunning() && !forWindow_) master_.SetResponseHandler(nullptr);
  disconnect(portFailed_);
}

TDeviceRecord TTransferSession::FreshRecord(int row) {
  TDeviceRecord r;
  if (const TModelData* data = ModelDataForRow(row)) data->SetDefaults(r);
  StartNewConfig(row, r);
  return r;
}

void TTransferSession::StartDetect() { Start(TGoal::Detect); }

void TTransferSession::StartRead(int row) {
  wantedRow_ = row;
  Start(TGoal::Read);
}

void TTransferSession::StartWrite(int row, const TDeviceRecord& record, bool verify,
                                  const QString& language) {
  wantedRow_ = row;
  writeRecord_ = record;
  verifyWanted_ = verify;
  language_ = language;
  Start(TGoal::Write);
}

void TTransferSession::RunRead(int row, const TDeviceIdent& ident, const TDeviceRecord& start) {
  readStart_ = start;
  goal_ = TGoal::Read;
  RunChain(row, ident);
  StartChainRead(TPhase::Read);
}

void TTransferSession::RunWrite(int row, const TDeviceIdent& ident, const TDeviceRecord& record,
                                bool verify) {
  writeRecord_ = record;
  verifyWanted_ = verify;
  goal_ = TGoal::Write;
  RunChain(row, ident);
  phase_ = TPhase::Write;
  if (!SendStep(steps_->FirstWrite(writeRecord_))) Fail(TSessionFailure::NoAnswer);
}

void TTransferSession::RunChain(int row, const TDeviceIdent& ident) {
  // A chain the window's popup gave up on may still be waiting: the new
  // transfer replaces it, as a new chain always did in the window.
  if (IsRunning()) End();
  forWindow_ = true;
  result_ = TSessionResult{};
  verify_ = TVerifyReport{};
  verified_ = false;
  answers_ = 0;
  wantedRow_ = row;
  deviceRow_ = row;
  ident_ = ident;
  data_ = ModelDataForRow(row);
  steps_ = data_->MakeSteps();
}

void TTransferSession::TakeAnswer(const uint8_t* frame, uint32_t flags, int length) {
  if (!IsRunning()) {
    program_->ComStep = 0;
    return;
  }
  OnAnswer(frame, flags, length);
}

void TTransferSession::Start(TGoal goal) {
  if (IsRunning()) return;
  forWindow_ = false;
  goal_ = goal;
  result_ = TSessionResult{};
  verified_ = false;
  answers_ = 0;
  deviceRow_ = -1;
  ident_ = TDeviceIdent{};
  QString openReason;
  master_.OnOpenFailed = [&openReason](const QString&, const QString& reason) {
    openReason = reason;
  };
  const bool opened = master_.OpenPort(kSlaveAddress, true);
  master_.OnOpenFailed = nullptr;
  phase_ = TPhase::Presence;
  if (!opened) {
    result_.PortReason = openReason;
    // Reported from the event loop, like every other outcome.
    QMetaObject::invokeMethod(
        this, [this] { Fail(TSessionFailure::PortUnusable); }, Qt::QueuedConnection);
    return;
  }
  if (IComPort* port = master_.Port())
    portFailed_ = connect(port, &IComPort::PortFailed, this, [this](const QString& reason) {
      result_.PortReason = reason;
      Fail(TSessionFailure::NoAnswer);
    });
  master_.SetResponseHandler(
      [this](const uint8_t* frame, uint32_t flags, int length) { OnAnswer(frame, flags, length); });
  // The presence sequence keeps its place in the program state, as the
  // selection window's check does.
  State().ComStep = kPresenceFirstStep;
  guard_->start(kPresenceGuardMs);
  const TPresenceRequest first = PresenceFirstRequest();
  if (!Send(first.Function, std::vector<uint8_t>(first.Data.begin(), first.Data.end())))
    QMetaObject::invokeMethod(
        this, [this] { Fail(TSessionFailure::NoAnswer); }, Qt::QueuedConnection);
}

bool TTransferSession::Send(uint8_t function, const std::vector<uint8_t>& data) {
  return master_.SendRequest(function, data.data(), static_cast<int>(data.size()));
}

bool TTransferSession::IsHandshakeWrite(const TModbusRequest& request) {
  if (request.Function != 6 && request.Function != 16) return false;
  if (request.Data.size() < 2) return false;
  const int reg = request.Data[0] << 8 | request.Data[1];
  // The write-enable cycle changes no setting.
  return reg == kK72WriteEnableRegister || reg == kK72WriteEnableKeyRegister;
}

bool TTransferSession::SendStep(const TTransferStep& step) {
  // The step in flight is kept where the rest of the program reads it.
  program_->ComStep = step.Step;
  const uint8_t fn = step.Request.Function;
  awaitingWrite_ = phase_ == TPhase::Write && fn != 3 && !IsHandshakeWrite(step.Request);
  if (forWindow_) {
    // The window's popup times the transfer: a request the master refused
    // goes unanswered and the popup runs out, as for a silent device.
    Send(fn, step.Request.Data);
    return true;
  }
  guard_->start(kAnswerGuardMs);
  return Send(fn, step.Request.Data);
}

void TTransferSession::OnAnswer(const uint8_t* frame, uint32_t flags, int length) {
  if (!IsRunning()) return;
  ++answers_;
  emit Progress(answers_);
  if (forWindow_) {
    // The window's chains decode every answer; their steps know what a
    // refusal or a stray answer means for them.
    HandleChainAnswer(frame, flags, length);
    return;
  }
  if (flags & (kResultWrongAddress | kResultWrongFunction)) {
    Fail(TSessionFailure::BadAnswer);
    return;
  }
  if (phase_ == TPhase::Presence) {
    // Only the operating mode may be missing (older devices answer its
    // register with an exception, and work with the PC settings).
    if ((flags & kResultException) && State().ComStep != 4) {
      result_.ExceptionCode = length > 2 ? frame[2] : 0;
      Fail(TSessionFailure::Exception);
      return;
    }
    const std::optional<TPresenceRequest> next = PresenceAnswer(frame, flags, length);
    if (next) {
      if (!Send(next->Function, std::vector<uint8_t>(next->Data.begin(), next->Data.end())))
        Fail(TSessionFailure::NoAnswer);
      return;
    }
    guard_->stop();
    ident_ = State().DeviceIdent;
    OnIdentified();
    return;
  }
  if (flags & kResultException) {
    // Only the K38R72100's write chain answers refusals itself (its
    // write-enable cycle, the sensor-set memory).
    const bool chainTakesIt = deviceRow_ == kRowK38R72100 && phase_ == TPhase::Write;
    if (!chainTakesIt) {
      result_.ExceptionCode = length > 2 ? frame[2] : 0;
      // A refused request is not carried out: a write refused is not written.
      awaitingWrite_ = false;
      Fail(TSessionFailure::Exception);
      return;
    }
  }
  if (phase_ == TPhase::DetectSerial) {
    DecodeSerialAnswer(PaddedAnswer(frame, length).data(), readRecord_);
    phase_ = TPhase::DetectTag;
    SendStep({0, ReadRegistersRequest(5150, 8)});
    return;
  }
  if (phase_ == TPhase::DetectTag) {
    DecodeTagAnswer(PaddedAnswer(frame, length).data(), readRecord_.Messstelle);
    Succeed();
    return;
  }
  HandleChainAnswer(frame, flags, length);
}

void TTransferSession::OnIdentified() {
  const TModelDescriptor* model = ModelForCode(ident_.CodeLo, ident_.CodeHi);
  deviceRow_ = model ? model->Row : -1;
  if (goal_ == TGoal::Detect) {
    if (!model) {
      Succeed();  // identified, if as no model the program knows
      return;
    }
    phase_ = TPhase::DetectSerial;
    readRecord_ = FreshRecord(deviceRow_);
    SendStep({0, ReadRegistersRequest(3002, 10)});
    return;
  }
  if (!model || (wantedRow_ >= 0 && model->Row != wantedRow_)) {
    if (ident_.CodeHi & 0x80)
      Fail(TSessionFailure::SpecialDevice);
    else
      Fail(model ? TSessionFailure::OtherModel : TSessionFailure::UnknownDevice);
    return;
  }
  data_ = ModelDataForRow(deviceRow_);
  steps_ = data_->MakeSteps();
  if (goal_ == TGoal::Read) {
    StartChainRead(TPhase::Read);
    return;
  }
  if (model->Write.WarnUnlessPcMode && ident_.PcMode != 1) {
    Fail(TSessionFailure::DipMode);
    return;
  }
  phase_ = TPhase::Write;
  if (!SendStep(steps_->FirstWrite(writeRecord_))) Fail(TSessionFailure::NoAnswer);
}

void TTransferSession::StartChainRead(TPhase phase) {
  phase_ = phase;
  // Reset for the read and given the identity the presence check met. The
  // window's copy starts as its record (or, for the read back, as what was
  // sent), so what no step reads stays as it was; the command line's as a
  // fresh window's record.
  if (!forWindow_)
    readRecord_ = FreshRecord(deviceRow_);
  else
    readRecord_ = phase == TPhase::VerifyRead ? writeRecord_ : readStart_;
  data_->ResetForRead(readRecord_);
  readRecord_.CodeLo = ident_.CodeLo;
  readRecord_.CodeHi = ident_.CodeHi;
  readRecord_.ExtHi = ident_.ExtHi;
  readRecord_.ExtLo = ident_.ExtLo;
  readRecord_.Firmware = ident_.Firmware;
  // The window's read back keeps the status of what was sent.
  if (!forWindow_ || phase != TPhase::VerifyRead) readRecord_.MatchState = TMatchState::Matches;
  if (!SendStep(steps_->FirstRead())) Fail(TSessionFailure::NoAnswer);
}

void TTransferSession::HandleChainAnswer(const uint8_t* frame, uint32_t flags, int length) {
  if (awaitingWrite_ && !(flags & kResultException)) ++result_.WritesAcknowledged;
  awaitingWrite_ = false;
  TTransferContext context;
  context.Flags = flags;
  context.PcMode = ident_.PcMode == 1;
  context.TimeStamp = ProgTimeStamp(QDateTime::currentDateTime());
  context.Firmware = ident_.Firmware;
  const int32_t step = program_->ComStep;
  TDeviceRecord& record = steps_->IsReadStep(step) ? readRecord_ : writeRecord_;
  const TStepAction a = steps_->HandleAnswer(step, frame, length, context, record);
  if (a.Next) {
    emit StepAnswered();
    if (!SendStep({a.NextStep, *a.Next})) Fail(TSessionFailure::NoAnswer);
  } else if (a.ReadFinished) {
    if (phase_ == TPhase::VerifyRead) {
      // What the chain sent, for the device as the identification met it
      // (a switch-run device took the tag alone, an older KR71100 no output
      // range): the same check as the model windows'.
      TWriteCheckContext context;
      context.PcMode = ident_.PcMode == 1;
      context.DeviceFirmware = ident_.Firmware;
      // The window's labels follow its language and unit, which the user
      // may switch while the answers come in.
      verify_.Differences =
          forWindow_ ? UntakenFields(deviceRow_, writeRecord_, readRecord_, context,
                                     program_->Language, program_->TempUnit)
                     : UntakenFields(deviceRow_, writeRecord_, readRecord_, context, language_, 0);
      verified_ = true;
    }
    Succeed();
  } else if (a.WriteFinished) {
    result_.WriteFinished = true;
    if (verifyWanted_)
      StartChainRead(TPhase::VerifyRead);
    else
      Succeed();
  } else if (a.Failed) {
    result_.StoppedStep = step;
    const bool switches = deviceRow_ == kRowK38R71400 && step == kK38StepCheckSwitches;
    Fail(switches ? TSessionFailure::Switches : TSessionFailure::ChainStopped);
  } else {
    Fail(TSessionFailure::ChainStopped);  // an answer no step of the chain expects
  }
}

void TTransferSession::OnGuard() {
  if (!IsRunning()) return;
  if (awaitingWrite_) result_.WriteUnanswered = true;
  Fail(TSessionFailure::NoAnswer);
}

void TTransferSession::Fail(TSessionFailure failure) {
  if (!IsRunning()) return;
  if (awaitingWrite_) result_.WriteUnanswered = true;
  result_.Failure = failure;
  End();
  emit Finished(false);
}

void TTransferSession::Succeed() {
  if (!IsRunning()) return;
  End();
  emit Finished(true);
}

void TTransferSession::End() {
  guard_->stop();
  phase_ = TPhase::Idle;
  awaitingWrite_ = false;
  program_->ComStep = 0;
  // The window's handler stays in the master, and the master is left as the
  // window always left it.
  if (forWindow_) return;
  disconnect(portFailed_);
  master_.SetResponseHandler(nullptr);
  master_.ModbusTimer->stop();
  master_.RxState = TRxState::Idle;
}
