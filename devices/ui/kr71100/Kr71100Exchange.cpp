// What the KR71100 window exchanges with a device, a dataset file and the
// report. Until the model's read and write chains exist, a device transfer
// reports a failure instead of pretending to read or write anything; the
// dataset file carries the complete record image of the model (268 bytes);
// the report holds the frame's lines and the window's pictures.
#include <QComboBox>
#include <QLabel>

#include "ByteCodec.h"
#include "DiagramPainter.h"
#include "FrameStrings.h"
#include "Kr71100Form.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "ReportPictures.h"

namespace {

// --- Device transfers ---------------------------------------------------------

// Step codes of the stand-in chains: each sends one harmless read of the
// identification register and ends with a failure on its answer, so the
// popup reports that nothing was transferred. Nothing is ever written.
constexpr int32_t kStandInRead = 7100;
constexpr int32_t kStandInWrite = 7101;

TModbusRequest ReadIdentification() {
  // Function 3, register 3000, one register.
  return {3, {0x0B, 0xB8, 0x00, 0x01}};
}

class TKr71100StandInSteps : public TTransferSteps {
 public:
  TTransferStep FirstRead() const override { return {kStandInRead, ReadIdentification()}; }
  TTransferStep FirstWrite(const TDeviceRecord&) const override {
    return {kStandInWrite, ReadIdentification()};
  }
  bool IsReadStep(int32_t step) const override { return step == kStandInRead; }
  TStepAction HandleAnswer(int32_t, const uint8_t*, int, const TTransferContext&,
                           TDeviceRecord&) const override {
    TStepAction a;
    a.Failed = true;
    return a;
  }
};

// --- Dataset payload ----------------------------------------------------------

constexpr size_t kKr71100PayloadSize = 268;

std::vector<uint8_t> EncodeKr71100Payload(const TDeviceRecord& r) {
  TByteWriter w(TByteOrder::LittleEndian);
  w.U8(r.CodeLo);
  w.U8(r.CodeHi);
  w.U8(r.ExtLo);
  w.U8(r.ExtHi);
  w.Chars(r.Messstelle);                     // 4-19
  w.U32(r.ProgStamp);                        // 20-23
  w.U32(r.SerialNo);                         // 24-27
  w.Chars(r.DeviceText);                     // 28-43
  w.U16(r.Firmware);                         // 44-45
  w.U16(r.Word3029);                         // 46-47
  w.U8(static_cast<uint8_t>(r.MatchState));  // 48
  w.U8(r.Pc.SensorCode);                     // 49
  w.U8(r.Pc.Connection);                     // 50
  w.F32(r.Pc.StartTemp);                     // 51-54
  w.F32(r.Pc.EndTemp);                       // 55-58
  w.U16(r.Pc.Reg5106);                       // 59-60
  w.F32(r.Pc.ManTemp);                       // 61-64
  w.F32(r.Pc.Ofs2Wire);                      // 65-68
  w.U8(r.Pc.Kennlinie);                      // 69
  w.U8(r.Pc.Ausgang);                        // 70
  w.U16(r.Pc.Reg5206);                       // 71-72
  w.U8(r.Pc.Fehler);                         // 73
  w.Chars(r.SensorText);                     // 74-89
  w.U8(r.CharRange);                         // 90
  w.U8(r.CharInput);                         // 91
  for (const TCharPoint& p : r.CharTable) {  // 92-259
    w.I32(p.Temp);
    w.F32(p.Value);
  }
  w.F32(r.OutBegin);  // 260-263
  w.F32(r.OutEnd);    // 264-267
  return w.Take();
}

// Opening a file takes the configuration; the identification, the device
// information and the firmware stay those of the window.
void ApplyKr71100Payload(std::span<const uint8_t> payload, TDeviceRecord& r) {
  TByteReader in(payload.subspan(4), TByteOrder::LittleEndian);
  in.Chars(r.Messstelle);
  TByteReader cfg(payload.subspan(49), TByteOrder::LittleEndian);
  r.Pc.SensorCode = cfg.U8();
  r.Pc.Connection = cfg.U8();
  r.Pc.StartTemp = cfg.F32();
  r.Pc.EndTemp = cfg.F32();
  r.Pc.Reg5106 = cfg.U16();
  r.Pc.ManTemp = cfg.F32();
  r.Pc.Ofs2Wire = cfg.F32();
  r.Pc.Kennlinie = cfg.U8();
  r.Pc.Ausgang = cfg.U8();
  r.Pc.Reg5206 = cfg.U16();
  r.Pc.Fehler = cfg.U8();
  cfg.Chars(r.SensorText);
  r.CharRange = cfg.U8();
  r.CharInput = cfg.U8();
  for (TCharPoint& p : r.CharTable) {
    p.Temp = cfg.I32();
    p.Value = cfg.F32();
  }
  r.OutBegin = cfg.F32();
  r.OutEnd = cfg.F32();
  r.Mode = 1;  // a file holds the PC settings
}

}  // namespace

const TTransferSteps& TKR71100Form::TransferSteps() const {
  static const TKr71100StandInSteps steps;
  return steps;
}

TDeviceForm::TDatasetCodec TKR71100Form::DatasetCodec() const {
  return {kKr71100PayloadSize, EncodeKr71100Payload, ApplyKr71100Payload};
}

// --- Report ---------------------------------------------------------------------

TReportPage TKR71100Form::BuildReportPage() const {
  const TDeviceRecord& r = Record();
  TReportPage page;
  page.Title = FrameString(FrameText::ReportTitle);
  page.VersionText = FrameString(FrameText::ReportVersion);
  page.DateSignature = FrameString(FrameText::ReportDateSignature);
  page.WriteError = FrameString(FrameText::FileWriteError);
  page.Subject = windowTitle();
  page.Tag = FixedTextToString(r.Messstelle).trimmed();
  // The model's own lines and the switch banks come with its transfers.
  page.ShowDip = false;

  const QString firmware = FormatFirmware(r.Firmware);
  page.Rows = {
      {FrameString(FrameText::MeasuringPoint), page.Tag.isEmpty() ? QString(29, '_') : page.Tag},
      {},
      {FrameString(FrameText::ReportDevice), titleLabel->text()},
      {FrameString(FrameText::ReportFirmware),
       firmware.isEmpty() ? QString() : FrameString(FrameText::ReportVersion) + " " + firmware},
  };
  if (r.SerialNo != 0)
    page.Rows.push_back({FrameString(FrameText::ReportSerialNumber),
                         QString::asprintf("%08u", unsigned(r.SerialNo))});

  page.Wiring = BitmapPicture(QString::fromLatin1(Views().Input.Picture));
  const TDiagramInput diagram = Views().Diagram;
  page.Diagram.Size = QSizeF(301, 173);
  page.Diagram.Paint = [diagram](QPainter& p, const QRectF& target) {
    PaintDiagram(p, diagram, target);
  };
  return page;
}
