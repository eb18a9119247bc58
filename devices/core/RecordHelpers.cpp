#include "RecordHelpers.h"

QString FixedTextToString(const TFixedText& text) {
  size_t n = 0;
  while (n < text.size() && text[n] != '\0') ++n;
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(n));
}

void SetFixedText(TFixedText& text, const QString& s) {
  const QByteArray bytes = s.left(16).toLatin1();
  text.fill('\0');
  for (qsizetype i = 0; i < bytes.size() && i < 16; ++i) text[i] = bytes[i];
}

TFixedText BlankFixedText() {
  TFixedText t{};
  t[0] = ' ';
  return t;
}

void ResetDeviceInfoForRead(TDeviceRecord& r) {
  r.CodeLo = r.CodeHi = r.ExtLo = r.ExtHi = 255;
  r.Messstelle.fill('\0');
  r.DeviceText.fill('\0');
  r.Info20 = 0xFFFFFFFFu;
  r.DipWord = 0xFFFFFFFFu;
  r.ProgStamp = 0;
  r.SerialNo = 0;
  r.Firmware = 0;
  r.Word3029 = 0;
  r.MatchState = TMatchState::Matches;
  r.Mode = 1;
}

void SetKr713x0Defaults(TDeviceRecord& r, uint8_t codeHi) {
  r = TDeviceRecord{};
  r.CodeLo = 2;
  r.CodeHi = codeHi;
  r.ExtLo = 255;
  r.ExtHi = 0;
  r.Messstelle = BlankFixedText();
  r.DeviceText = BlankFixedText();
  r.Info20 = r.DipWord = r.ProgStamp = r.SerialNo = 0;
  r.Firmware = 0;
  r.Word3029 = 4976;
  r.MatchState = TMatchState::Matches;
  TParamSet set;
  set.SensorCode = 0;
  set.Connection = 0;
  set.StartTemp = 0.0f;
  set.EndTemp = 100.0f;
  set.Reg5106 = 250;
  set.ManTemp = set.Ofs2Wire = 0.0f;
  set.Kennlinie = set.Ausgang = 0;
  set.Reg5206 = 250;
  set.Fehler = 0;
  r.Pc = set;
  r.DipSet = set;
  r.Mode = 1;
  r.SensorText = {'P', 't', '1', '0', '0', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  r.CharRange = r.CharInput = 0;
  // The Pt 100 curve as the editable characteristic starts out (°C, ohms).
  static constexpr std::array<TCharPoint, 21> kPt100 = {{
      {-200, 18.5f}, {-163, 34.3f}, {-121, 51.7f}, {-74, 70.7f},  {-20, 92.2f},  {41, 115.9f},
      {101, 138.9f}, {162, 161.8f}, {220, 183.2f}, {280, 204.9f}, {340, 226.2f}, {397, 246.1f},
      {453, 265.2f}, {510, 284.3f}, {562, 301.4f}, {620, 320.1f}, {675, 337.5f}, {731, 354.8f},
      {782, 370.3f}, {832, 385.2f}, {850, 390.5f},
  }};
  r.CharTable = kPt100;
  r.OutBegin = 0.0f;
  r.OutEnd = 0.0f;
}

void TakeOverDipSet(TDeviceRecord& r) {
  r.Pc.SensorCode = r.DipSet.SensorCode;
  r.Pc.Connection = r.DipSet.Connection;
  r.Pc.StartTemp = r.DipSet.StartTemp;
  r.Pc.EndTemp = r.DipSet.EndTemp;
  r.Pc.Kennlinie = r.DipSet.Kennlinie;
  r.Pc.Ausgang = r.DipSet.Ausgang;
  r.Pc.Fehler = r.DipSet.Fehler;
}
