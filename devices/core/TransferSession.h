#pragma once
// A device transfer without a window: the identification, the model check,
// a model's read or write chain and the check after writing, run over the
// master on the event loop (QCoreApplication is enough). The working copies
// live here; the caller gets the outcome by the Finished signal and reads
// what it needs afterwards.
//
// The rules are the model windows': the device is identified before every
// read and write (the presence sequence), a write goes only to a device of
// the record's model, the K38R71400 chain refuses while its switches are not
// all OFF, the K38R72100 chain runs its write-enable cycle and sensor-set
// download. Unlike the window, a device working from its DIP switches is
// refused before anything is written (nobody is there to be warned), and an
// answer from another address, with another function or with an exception
// the chain does not expect ends the transfer instead of being decoded.
//
// A model window runs its chains here too (RunRead, RunWrite), on a device
// its own presence check identified. There the window keeps what is the
// window's: it routes the master's answers here (TakeAnswer), its popup
// times the transfer and reports a silent device, and it has already
// warned about DIP mode; the chain decodes every answer, as it always did
// in the window.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "ConfigFields.h"
#include "DeviceRecord.h"
#include "ProgramState.h"
#include "TransferSteps.h"
#include "WriteCheck.h"

class QTimer;
class TModbusMaster;
struct TModelData;

enum class TSessionFailure {
  None,
  PortUnusable,    // the port cannot be opened (PortReason says why)
  NoAnswer,        // silence, damaged or late answers, a device that stopped answering
  BadAnswer,       // an answer from another address or with another function
  Exception,       // the device refused a request (ExceptionCode)
  UnknownDevice,   // a device code of no model of the program
  SpecialDevice,   // a custom-made variant (bit 7 of the code)
  OtherModel,      // write: the device is another model than the record's
  DipMode,         // write: the device works with its DIP switches
  Switches,        // K38R71400 write: its switches are not all OFF
  ChainStopped,    // the chain cannot go on (write enable refused, sensor set missing)
};

struct TSessionResult {
  TSessionFailure Failure = TSessionFailure::None;
  QString PortReason;
  uint8_t ExceptionCode = 0;
  // Write: how far it came. A write request that went unanswered may still
  // have been carried out, so it counts as "may have written".
  int WritesAcknowledged = 0;
  bool WriteUnanswered = false;
  bool WriteFinished = false;  // the whole write chain was answered
  // ChainStopped, Switches: the step whose answer said the chain cannot go
  // on; 0 for an answer no step of the chain expects.
  int32_t StoppedStep = 0;
  bool Ok() const { return Failure == TSessionFailure::None; }
  bool AnythingWritten() const { return WritesAcknowledged > 0 || WriteUnanswered; }
};

// The fields a write sent that the device holds differently afterwards
// (WriteCheck.h), labelled in the language asked for.
struct TVerifyReport {
  std::vector<TFieldMismatch> Differences;
};

class TTransferSession : public QObject {
  Q_OBJECT
 public:
  // The master's port must be set; the session opens it at the device's
  // address and installs its own answer handler while it runs.
  explicit TTransferSession(TModbusMaster& master, QObject* parent = nullptr);
  ~TTransferSession() override;

  // Identification, then the serial number and the tag of a known model.
  void StartDetect();
  // Identification, then the read chain of the model that answers (or of
  // `row` only: another model is refused).
  void StartRead(int row = -1);
  // Identification, the model check, the write chain sending `record`
  // (a record of the model of `row`), then, with `verify`, the read chain
  // into a third copy and the comparison (Verify()).
  void StartWrite(int row, const TDeviceRecord& record, bool verify, const QString& language);

  // The program state whose ComStep names the step in flight for the rest
  // of the program (State() unless set): a window passes its own.
  void SetProgramState(TProgramState& state) { program_ = &state; }
  // The read chain of `row` on a device already identified as one of that
  // model (`ident`), into a working copy that starts as `start` (the window's
  // record: what no step reads stays as it was). ReadRecord() holds it.
  // A chain still in flight is dropped first.
  void RunRead(int row, const TDeviceIdent& ident, const TDeviceRecord& start);
  // The write chain of `row` sending `record` to a device identified as
  // `ident`, then, with `verify`, the read back into a copy of what was sent
  // and the check (Verify()), labelled in the program state's language and
  // unit as they are when the read back ends.
  void RunWrite(int row, const TDeviceIdent& ident, const TDeviceRecord& record, bool verify);
  // An answer of the master, for RunRead and RunWrite: the window's handler
  // stays in the master (tools put it back after theirs) and passes it on.
  // An answer while nothing runs ends the transaction it belonged to.
  void TakeAnswer(const uint8_t* frame, uint32_t flags, int length);

  bool IsRunning() const { return phase_ != TPhase::Idle; }
  const TSessionResult& Result() const { return result_; }
  const TDeviceIdent& Ident() const { return ident_; }
  // The model of the identified device, -1 when none.
  int DeviceRow() const { return deviceRow_; }
  // What the read (or the check after writing) brought, raw: as the read's
  // working copy holds it when its last answer arrived.
  const TDeviceRecord& ReadRecord() const { return readRecord_; }
  // What the write sent.
  const TDeviceRecord& WrittenRecord() const { return writeRecord_; }
  const TVerifyReport& Verify() const { return verify_; }
  bool Verified() const { return verified_; }

  // The record a fresh window of the model starts with.
  static TDeviceRecord FreshRecord(int row);

 signals:
  // One more answer arrived; `answers` counts them from the start.
  void Progress(int answers);
  // An answer of a chain named the next request, which is sent right after.
  void StepAnswered();
  // The transfer ended; Result() tells how.
  void Finished(bool ok);

 private:
  enum class TPhase { Idle, Presence, DetectSerial, DetectTag, Read, Write, VerifyRead };
  enum class TGoal { Detect, Read, Write };

  void Start(TGoal goal);
  void RunChain(int row, const TDeviceIdent& ident);
  void OnAnswer(const uint8_t* frame, uint32_t flags, int length);
  void OnIdentified();
  void StartChainRead(TPhase phase);
  void HandleChainAnswer(const uint8_t* frame, uint32_t flags, int length);
  bool Send(uint8_t function, const std::vector<uint8_t>& data);
  bool SendStep(const TTransferStep& step);
  void Fail(TSessionFailure failure);
  void Succeed();
  void End();
  void OnGuard();
  static bool IsHandshakeWrite(const TModbusRequest& request);

  TModbusMaster& master_;
  QTimer* guard_ = nullptr;
  TPhase phase_ = TPhase::Idle;
  TGoal goal_ = TGoal::Read;
  int wantedRow_ = -1;
  int deviceRow_ = -1;
  bool verifyWanted_ = false;
  QString language_;
  const TModelData* data_ = nullptr;
  std::unique_ptr<TTransferSteps> steps_;
  TProgramState* program_ = nullptr;
  // RunRead/RunWrite: the window's rules (see the top of this file).
  bool forWindow_ = false;
  TDeviceRecord readStart_;
  bool awaitingWrite_ = false;  // the request in flight is a write of the chain
  int answers_ = 0;
  TDeviceIdent ident_;
  TDeviceRecord readRecord_;
  TDeviceRecord writeRecord_;
  TSessionResult result_;
  TVerifyReport verify_;
  bool verified_ = false;
  QMetaObject::Connection portFailed_;
};
