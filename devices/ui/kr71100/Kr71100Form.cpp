/*
 * Builds the window's controls in code and keeps them in step with the device record they edit. A
 * user action runs a handler that turns the shown value into the record's form, stores it and
 * marks the change. ShowRecord and ApplyLanguage go the other way: they fill lists and edits with
 * signals blocked, then call the same handlers for whatever depends on them. The sensor decides
 * connections, limits and units, and the output decides the adjustable range and the error items,
 * so each must be set before its dependants. Pictures, diagram and switch word are computed from a
 * snapshot taken mostly from the controls, so these must be current before UpdateViews runs.
 */
#include "Kr71100Form.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "ControlTips.h"
#include "CharacteristicEditorForm.h"
#include "ComboItemHint.h"
#include "FrameStrings.h"
#include "Help.h"
#include "Kr71100Record.h"
#include "Kr71100Strings.h"
#include "LayoutControls.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "ResourceUnit.h"
#include "TeachInForm.h"
#include "TextFit.h"

namespace {
// Compares the start only, so "de" and a regional form such as "de-AT" both count. The comparison
// is case-sensitive: "DE" does not match.
bool GermanComma(const QString& language) { return language.startsWith(QLatin1String("de")); }
}  // namespace

TKR71100Form::TKR71100Form(TDeviceSession& session, IWindowServices& services, QWidget* parent)
    : TDeviceForm(kRowKR71100, session, services, parent) {
  setObjectName(QStringLiteral("KR71100Form"));
  // Has to come first: SetHelpKeywords and the handlers use the widgets created here without
  // testing for null. FormCreate follows last and is called from this body, not from the base
  // constructor, so that virtual calls made in it reach this class's overrides.
  CreateControls();
  SetHelpKeywords();
  FormCreate();
}

TKR71100Form::~TKR71100Form() = default;

// --- Layout ----------------------------------------------------------------

void TKR71100Form::CreateControls() {
  PlaceTitleAndTag(400);

  sensorLabel = NewLabel(client, "Label2", "Sensortyp", 20, 68);
  sensorList = PlaceList(new TDropDownComboBox(client), "SensorComboBox", 120, 64, 260, 16);
  // The two tool buttons share one place right of the sensor list.
  characteristicEditorButton = new QToolButton(client);
  characteristicEditorButton->setObjectName("TabelleBitBtn");
  characteristicEditorButton->setText(QStringLiteral("…"));
  characteristicEditorButton->setGeometry(386, 63, 26, 25);
  // Both buttons start hidden; onSensorChanged shows or hides each one by the sensor code. They
  // have the same geometry, so if both were visible the one created later would cover the other.
  characteristicEditorButton->hide();
  teachInButton = new QToolButton(client);
  teachInButton->setObjectName("TeachInBitBtn");
  teachInButton->setText(QStringLiteral("T"));
  teachInButton->setGeometry(386, 63, 26, 25);
  teachInButton->hide();

  connectionLabel = NewLabel(client, "Label3", "Anschluss", 20, 104);
  connectionList = PlaceList(new QComboBox(client), "KompensationComboBox", 120, 100, 260, 8);

  rangeLabel = NewLabel(client, "Label4", "Messbereich", 20, 144);
  rangeStartEdit = NewRangeEdit(client, "AnfangFloatSpinEdit", 120, 140, 96, 1, 1.0);
  // Starting limits only. ShowRange replaces them with those of the selected sensor, in the
  // display unit, before it puts a value in.
  rangeStartEdit->setRange(-270, 2500);
  rangeStartUnitLabel = NewLabel(client, "Label139", "°C", 220, 144);
  rangeToLabel = NewLabel(client, "Label137", "bis", 256, 144);
  rangeEndEdit = NewRangeEdit(client, "EndFloatSpinEdit", 284, 140, 96, 1, 1.0);
  rangeEndEdit->setRange(-200, 2500);
  rangeEndUnitLabel = NewLabel(client, "Label138", "°C", 384, 144);

  // The two extra rows share one line: the line resistance belongs to a
  // 2-wire resistance input, the cold junction to a thermocouple.
  lineResistanceLabel = NewLabel(client, "Label142", "Leitungswid. 2-Leiter", 20, 196);
  lineResistanceEdit = NewNumberEdit(client, "EditOfs2Wire", 210, 192, 70);
  lineResistanceUnitLabel = NewLabel(client, "Label144", "Ohm", 286, 196);
  coldJunctionLabel = NewLabel(client, "Label143", "Vergleichstemp. man", 20, 196);
  coldJunctionEdit = NewNumberEdit(client, "EditManTemp", 210, 192, 70);
  coldJunctionUnitLabel = NewLabel(client, "Label145", "°C", 286, 196);
  // The explicit hide() counts for more than looks: InvalidNumberEdit skips an edit that is
  // hidden, so text in a row that is not in use cannot hold up saving.
  for (QWidget* w :
       {static_cast<QWidget*>(lineResistanceLabel), static_cast<QWidget*>(lineResistanceEdit),
        static_cast<QWidget*>(lineResistanceUnitLabel), static_cast<QWidget*>(coldJunctionLabel),
        static_cast<QWidget*>(coldJunctionEdit), static_cast<QWidget*>(coldJunctionUnitLabel)})
    w->hide();

  spanErrorLabel = NewWarningLabel(client, "SpanError", "min. Spanne = 50 °C !", 120, 168);
  // Beside the extra row when its edit holds text that is no number.
  numberErrorLabel = NewWarningLabel(client, "NumberError", "Keine Zahl!", 316, 196);

  terminalPicture = NewPicture(client, "Image1", 44, 242, 125, 140);
  terminalHighlight = NewPicture(client, "Image1Overlay", 51, 226, 98, 164);
  // The overlay lies above the terminal block. Letting mouse events through keeps the hover on
  // terminalPicture, which is the label handed to RouteHover; a visible overlay would otherwise
  // take the events itself.
  terminalHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
  terminalHighlight->hide();
  wiringPicture = NewPicture(client, "ImageAnschaltung", 216, 240, 196, 141);

  viewsFrame = NewDivider(client, "Bevel1", 430, 52, 412);

  outputLabel = NewLabel(client, "Label7", "Ausgang", 444, 64);
  outputList = PlaceList(new QComboBox(client), "AusgangComboBox", 560, 60, 190, 10);
  characteristicLabel = NewLabel(client, "Label8", "Kennlinie", 444, 92);
  characteristicList = PlaceList(new QComboBox(client), "KennlinieComboBox", 560, 88, 190, 2);
  errorBehaviourLabel = NewLabel(client, "Label10", "bei Fehler", 444, 120);
  errorBehaviourList = PlaceList(new QComboBox(client), "FehlerComboBox", 560, 116, 190, 4);
  outputRangeLabel = NewLabel(client, "Label9", "Ausgangsbereich", 444, 148);
  outputBeginEdit = NewRangeEdit(client, "OutAnfangFloatSpinEdit", 560, 144, 72, 3, 0.1);
  outputToLabel = NewLabel(client, "Label141", "bis", 638, 148);
  outputEndEdit = NewRangeEdit(client, "OutEndFloatSpinEdit", 660, 144, 72, 3, 0.1);
  outputUnitLabel = NewLabel(client, "Label11", "mA", 736, 148);
  // Starting limits again; RebuildErrorList sets those of the chosen output. The whole row stays
  // hidden until that method finds an adjustable output.
  for (QDoubleSpinBox* s : {outputBeginEdit, outputEndEdit}) s->setRange(0, 20);
  for (QWidget* w : {static_cast<QWidget*>(outputRangeLabel),
                     static_cast<QWidget*>(outputBeginEdit), static_cast<QWidget*>(outputToLabel),
                     static_cast<QWidget*>(outputEndEdit), static_cast<QWidget*>(outputUnitLabel)})
    w->hide();
  outputSpanErrorLabel = NewWarningLabel(client, "SpanError1", "min. Spanne = 1 mA", 560, 172);

  diagramPicture = NewPicture(client, "DiagrammImage", 448, 196, 301, 173);
  readoutLabel = NewPicture(client, "ValueLabel", 448, 370, 303, 16);
  readoutLabel->setAlignment(Qt::AlignCenter);
  pcModeOnlyLabel = NewPicture(client, "PCLabel", 436, 388, 327, 16);
  pcModeOnlyLabel->setAlignment(Qt::AlignCenter);
  pcModeOnlyLabel->hide();
  s1Label = NewLabel(client, "Label5", "S1", 460, 440);
  dipS1Picture = NewPicture(client, "ImageDipS1", 476, 416, 116, 40);
  s2Label = NewLabel(client, "Label6", "S2", 604, 440);
  dipS2Picture = NewPicture(client, "ImageDipS2", 620, 416, 116, 40);

  RouteHover(terminalPicture, diagramPicture);

  // User actions only (activated, edited); the code runs the handlers itself
  // where a change must follow, and sets values with the signals blocked.
  connect(sensorList, &QComboBox::activated, this, [this] { onSensorChanged(); });
  connect(connectionList, &QComboBox::activated, this, [this] { onConnectionChanged(); });
  connect(outputList, &QComboBox::activated, this, [this] { onOutputChanged(); });
  connect(characteristicList, &QComboBox::activated, this, [this] { onCharacteristicChanged(); });
  connect(errorBehaviourList, &QComboBox::activated, this, [this] { onErrorBehaviourChanged(); });
  // Unlike activated and textEdited, valueChanged also fires when code sets the value or when a
  // new range clamps it. Code that touches one of these four spin edits therefore has to block its
  // signals first, or the handler would write the edit's rounded value over the more exact one in
  // the record.
  connect(rangeStartEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onRangeEdited(rangeStartEdit); });
  connect(rangeEndEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onRangeEdited(rangeEndEdit); });
  connect(outputBeginEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onOutputRangeEdited(outputBeginEdit); });
  connect(outputEndEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onOutputRangeEdited(outputEndEdit); });
  connect(lineResistanceEdit, &QLineEdit::textEdited, this, [this] { onExtraRowEdited(); });
  connect(coldJunctionEdit, &QLineEdit::textEdited, this, [this] { onExtraRowEdited(); });
  connect(characteristicEditorButton, &QToolButton::clicked, this,
          [this] { onCharacteristicEditor(); });
  connect(teachInButton, &QToolButton::clicked, this, [this] { onTeachIn(); });
}

// Label, edit and unit of one row share a topic, so help opens the same page from each of them.
// The page name is put together from the folder and the topic: "output" becomes HTML/, the help
// folder, then /output.html.
void TKR71100Form::SetHelpKeywords() {
  const QString prefix = "HTML/" + HelpFolder() + "/";
  auto help = [&](std::initializer_list<QWidget*> widgets, const char* topic) {
    for (QWidget* w : widgets) SetHelpKeyword(w, prefix + topic + ".html");
  };
  help({sensorList, sensorLabel, titleLabel}, "sensortype");
  help({connectionList, connectionLabel}, "compensation");
  help({rangeStartEdit, rangeLabel, rangeStartUnitLabel, spanErrorLabel},
       "begin-of-measuring-range");
  help({rangeEndEdit, rangeToLabel, rangeEndUnitLabel}, "end-of-measuring-range");
  help({lineResistanceEdit, lineResistanceLabel, lineResistanceUnitLabel},
       "cable-resistance-2-wire");
  help({coldJunctionEdit, coldJunctionLabel, coldJunctionUnitLabel}, "manual-cold-junction-temp");
  help({outputList, outputLabel}, "output");
  help({characteristicList, characteristicLabel}, "characteristic");
  help({outputBeginEdit, outputRangeLabel, outputSpanErrorLabel}, "begin-of-output-range");
  help({outputEndEdit, outputToLabel, outputUnitLabel}, "end-of-output-range");
  help({errorBehaviourList, errorBehaviourLabel}, "output-on-error");
  help({tagEdit, tagLabel}, "point-of-measurement");
  help({terminalPicture, terminalHighlight, wiringPicture}, "terminal-ports");
  help({diagramPicture, readoutLabel}, "transfer-function");
  help({dipS1Picture, dipS2Picture, s1Label, s2Label, pcModeOnlyLabel}, "dip-switches");
  help({openFileButton}, "file-open");
  help({saveDatasetButton}, "file-save");
  help({loadFromDeviceButton}, "load-from-device");
  help({saveInDeviceButton}, "save-into-device");
  help({characteristicEditorButton}, "editable-characteristic");
  help({teachInButton}, "teach-in");
}

// --- Model identity ------------------------------------------------------------


const TKr71100Sensor* TKR71100Form::SelectedSensor() const {
  // Null when no row is selected, which happens when ShowRecord meets a sensor code the list
  // lacks. Callers have to test the result before using it.
  return listedSensors_.SensorOf(sensorList->currentIndex());
}

int TKR71100Form::NormalisedOutput() const {
  // The list may have been filled for another firmware than the record holds now, so the raw index
  // can stand for an output this device lacks. Code that needs the output asks here instead of
  // reading the list itself.
  return Kr71100NormaliseOutput(outputList->currentIndex(), Record().Firmware);
}

QString TKR71100Form::SensorHint(int index) const {
  return Kr71100SensorHint(listedSensors_, index);
}

// --- Texts -------------------------------------------------------------------------

void TKR71100Form::ApplyLanguage() {
  ApplyCommonTexts();
  const QString& language = Program().Language;
  const uint16_t firmware = Record().Firmware;
  sensorLabel->setText(Text("rssensortyp"));
  rangeLabel->setText(Text("rsmessbereich"));
  rangeToLabel->setText(Text("rsbis"));
  outputToLabel->setText(Text("rsbis"));
  lineResistanceLabel->setText(Text("rsofs2wire"));
  coldJunctionLabel->setText(Text("rsmantemp"));
  outputLabel->setText(Text("rsausgang"));
  characteristicLabel->setText(Text("rskennlinie"));
  errorBehaviourLabel->setText(Text("rsbeifehler"));
  outputRangeLabel->setText(Text("rsausgangsbere"));
  // The fitting follows the texts because it works on the text just set. The room is the distance
  // to the neighbouring control less a small gap: the sensor label at 20 and its list at 120 leave
  // 120 - 20 - 4 = 96 pixels.
  FitLabel(sensorLabel, sensorList->x() - sensorLabel->x() - 4);
  FitLabel(rangeLabel, rangeStartEdit->x() - rangeLabel->x() - 4);
  FitLabel(rangeToLabel, rangeEndEdit->x() - rangeToLabel->x() - 2);
  FitLabel(outputToLabel, outputEndEdit->x() - outputToLabel->x() - 2);
  FitLabel(lineResistanceLabel, lineResistanceEdit->x() - lineResistanceLabel->x() - 4);
  FitLabel(coldJunctionLabel, coldJunctionEdit->x() - coldJunctionLabel->x() - 4);
  for (QLabel* l : {outputLabel, characteristicLabel, errorBehaviourLabel, outputRangeLabel})
    FitLabel(l, outputList->x() - l->x() - 4);

  // The lists follow the firmware the record holds now: 0x9999 in a new
  // window, the device's after a read once the language is switched.
  {
    const QSignalBlocker block(sensorList);
    // Read before clear(), which drops the selection. The same order holds for the other lists
    // rebuilt here.
    const int selected = sensorList->currentIndex();
    listedSensors_ = BuildKr71100SensorList(firmware, language);
    sensorList->clear();
    sensorList->addItems(listedSensors_.Names);
    sensorList->setCurrentIndex(KeptItem(selected, listedSensors_.Count()));
  }
  {
    const QSignalBlocker block(outputList);
    const int selected = outputList->currentIndex();
    outputList->clear();
    outputList->addItems(Kr71100OutputItems(firmware));
    // The choice is kept by position. If the new list is too short for it, say item 9 in a list of
    // eight, item 0 is selected, as it is when nothing was selected before.
    outputList->setCurrentIndex(selected >= 0 && selected < outputList->count() ? selected : 0);
  }
  {
    const QSignalBlocker block(characteristicList);
    const int selected = std::max(0, characteristicList->currentIndex());
    characteristicList->clear();
    characteristicList->addItems({Text("rssteigend"), Text("rsfallend")});
    characteristicList->setCurrentIndex(std::min(selected, 1));
  }
  // Comes after the output list is filled, because the error items are derived from the output
  // selected there.
  RebuildErrorList();

  pcModeOnlyLabel->setText(Text("rsdieseeinstel"));
  SetControlTip(sensorList, ControlTip::Sensor);
  SetControlTip(rangeStartEdit, ControlTip::RangeStart);
  SetControlTip(rangeEndEdit, ControlTip::RangeEnd);
  SetControlTip(lineResistanceEdit, ControlTip::LineResistance);
  SetControlTip(coldJunctionEdit, ControlTip::ColdJunction);
  SetControlTip(outputList, ControlTip::Output);
  SetControlTip(outputBeginEdit, ControlTip::OutputRangeStart);
  SetControlTip(outputEndEdit, ControlTip::OutputRangeEnd);
  SetControlTip(characteristicList, ControlTip::Characteristic);
  SetControlTip(errorBehaviourList, ControlTip::ErrorBehaviour);
  characteristicEditorButton->setToolTip(Text("rseingebbareke"));
  teachInButton->setToolTip(Text("rsteachinfunkt"));

  // Translates what the steps above left out: the connection items and their label, the range
  // units and the span message all depend on the sensor.
  onSensorChanged();
  LoadTerminalPictures();
}

// --- Sensor, connection, ranges ---------------------------------------------------

double TKR71100Form::SetSpin(QDoubleSpinBox* spin, double low, double high, double value) {
  // Blocked because setRange can emit valueChanged just as setValue can. The range goes first,
  // since setValue clamps to the limits in force and those of the previous sensor could cut the
  // value. The returned number is what the edit really holds: with limits 0 to 100 and one
  // decimal, 123.46 comes back as 100 and 23.46 as 23.5.
  const QSignalBlocker block(spin);
  spin->setRange(low, high);
  spin->setValue(value);
  return spin->value();
}

// Rebuilds all that hangs on the sensor, for a choice by the user as well as for start-up, a new
// language and a newly shown record. Connection, range and cold-junction temperature are read back
// from the record and not from the controls, so the record must be filled before this is called.
void TKR71100Form::onSensorChanged() {
  const TKr71100Sensor* sensor = SelectedSensor();
  if (!sensor) return;  // nothing is sensor-dependent without a selection
  TDeviceRecord& r = Record();
  const int unit = Program().TempUnit;
  r.Pc.SensorCode = sensor->Code;
  characteristicEditorButton->setVisible(Kr71100HasCharacteristicEditor(sensor->Code));
  teachInButton->setVisible(Kr71100HasTeachIn(sensor->Code));

  {
    const QSignalBlocker block(connectionList);
    connectionList->clear();
    for (const TKr71100ConnectionItem& item : Kr71100Connections(sensor->Kind))
      connectionList->addItem(Text(item.Key));
    connectionList->setCurrentIndex(Kr71100ConnectionIndex(sensor->Kind, r.Pc.Connection));
  }
  // The stored code may belong to the previous kind of sensor and have no item in the new list.
  // Writing back the code of the item now selected keeps record and list in agreement.
  r.Pc.Connection = Kr71100ConnectionCode(sensor->Kind, connectionList->currentIndex());
  connectionLabel->setText(Text(Kr71100ConnectionLabelKey(sensor->Kind)));
  SetControlTip(connectionList,
                ConnectionTipFor(QString::fromLatin1(Kr71100ConnectionLabelKey(sensor->Kind))));
  FitLabel(connectionLabel, connectionList->x() - connectionLabel->x() - 4);

  const QString unitText = Kr71100RangeUnitText(*sensor, unit);
  rangeStartUnitLabel->setText(unitText);
  rangeEndUnitLabel->setText(unitText);
  rangeStartUnitLabel->adjustSize();
  rangeEndUnitLabel->adjustSize();
  spanErrorLabel->setText(Kr71100SpanErrorText(*sensor, unit));
  spanErrorLabel->adjustSize();

  // A stored value outside the new sensor's limits is replaced in the record as well. Going from a
  // range end of 1000 to a sensor that stops at 400 stores 400, and returning to the first sensor
  // leaves it at 400.
  ShowRange(*sensor, r.Pc.StartTemp, r.Pc.EndTemp);

  // The cold-junction temperature follows the display unit like the range.
  coldJunctionUnitLabel->setText(TempUnitText());
  coldJunctionUnitLabel->adjustSize();
  // setText does not emit textEdited, so showing the temperature does not run onExtraRowEdited,
  // and the record is not rewritten from the displayed text.
  coldJunctionEdit->setText(Kr71100ExtraRowText(ToDisplayTemp(r.Pc.ManTemp), QLocale()));

  MarkModified();
}

void TKR71100Form::ShowRange(const TKr71100Sensor& sensor, float start, float end) {
  // The edits clamp to the sensor's limits. A value they had to clamp is
  // taken over from the edit, so a save or a write never sends a range the
  // window does not show; a value within the limits stays as stored, so
  // switching between °C and °F (the edits keep one decimal) never moves it.
  const int unit = Program().TempUnit;
  // These limits are in the display unit, like the value in the edit, while the record has its own
  // unit. The comparison below is therefore made with the converted value, not with the stored
  // one.
  const TKr71100RangeLimits limits = Kr71100RangeLimitsFor(sensor, unit);
  TDeviceRecord& r = Record();
  auto show = [&](QDoubleSpinBox* spin, float low, float high, float stored, float& target) {
    const float shown = Kr71100Shown(sensor, stored, unit);
    const double value = SetSpin(spin, low, high, shown);
    // With limits of -200 to 850 and no unit conversion, a stored 900 leaves 850 in the edit and
    // 850 in the record. A stored 100.04 is displayed as 100.0 but stays 100.04 in the record.
    target = shown < low || shown > high ? Kr71100Stored(sensor, float(value), unit) : stored;
  };
  show(rangeStartEdit, limits.StartLow, limits.StartHigh, start, r.Pc.StartTemp);
  show(rangeEndEdit, limits.EndLow, limits.EndHigh, end, r.Pc.EndTemp);
}

void TKR71100Form::onConnectionChanged() {
  if (const TKr71100Sensor* sensor = SelectedSensor())
    Record().Pc.Connection = Kr71100ConnectionCode(sensor->Kind, connectionList->currentIndex());
  MarkDeviceModified();
  UpdateViews();
}

void TKR71100Form::onRangeEdited(QDoubleSpinBox* sender) {
  const TKr71100Sensor* sensor = SelectedSensor();
  if (!sensor) return;
  // Only the bound that was edited is converted and written. The other one keeps its stored value
  // and is not replaced by the rounded number in its edit.
  const float stored = Kr71100Stored(*sensor, float(sender->value()), Program().TempUnit);
  (sender == rangeStartEdit ? Record().Pc.StartTemp : Record().Pc.EndTemp) = stored;
  MarkModified();
}

void TKR71100Form::onExtraRowEdited() {
  // Text that is no finite number is not taken: the record keeps the last
  // number, the edit turns pale red and saving waits until it is corrected.
  const QLocale locale;
  TDeviceRecord& r = Record();
  // Each keystroke in either edit reads both. The tests ask whether there is a number, not whether
  // it differs from zero, so a typed 0 is stored. Text that does not parse leaves its own field
  // alone while the other is still taken. The resistance is stored as typed; the temperature is
  // converted from the display unit.
  if (const std::optional<float> line = Kr71100ExtraRowValue(lineResistanceEdit->text(), locale))
    r.Pc.Ofs2Wire = *line;
  if (const std::optional<float> man = Kr71100ExtraRowValue(coldJunctionEdit->text(), locale))
    r.Pc.ManTemp = FromDisplayTemp(*man);
  CheckNumbers();
}

// Tests isHidden() and not isVisible(): for these child widgets it reports an explicit hide, so
// the answer is the same before the window itself is on screen. If both edits were shown and
// wrong, the line resistance would be named first.
const QLineEdit* TKR71100Form::InvalidNumberEdit() const {
  // A hidden row's value is not used by the chosen input: it holds nobody up.
  for (const QLineEdit* e : {lineResistanceEdit, coldJunctionEdit})
    if (!e->isHidden() && !Kr71100ExtraRowValue(e->text(), QLocale())) return e;
  return nullptr;
}

QString TKR71100Form::InputError() const {
  // An empty result means there is nothing to complain about. Otherwise the message carries the
  // caption of the edit that InvalidNumberEdit found.
  const QLineEdit* e = InvalidNumberEdit();
  if (!e) return {};
  // The caption's text, not the label's, which may be shrunk or wrapped.
  return FrameString(FrameText::NotANumberBlocksSaving)
      .arg(Text(e == lineResistanceEdit ? "rsofs2wire" : "rsmantemp"));
}

// --- Output, characteristic, error -------------------------------------------------

void TKR71100Form::RebuildErrorList() {
  // Brings the output range row and the error list in line with the selected output, and corrects
  // the record where it cannot be shown. The range comes before the list because the error items
  // are built from OutBegin and OutEnd, which must already lie within the limits.
  TDeviceRecord& r = Record();
  const int output = NormalisedOutput();
  const bool adjustable = Kr71100IsAdjustable(output);
  if (adjustable) {
    const TKr71100OutputLimits limits = Kr71100OutputLimitsFor(output);
    // An edit the user is typing in keeps its text; the other shows the
    // record. A value beyond the output's limits (a file's 20 mA on the
    // voltage output) is shown clamped and taken over as shown.
    for (auto [spin, value] :
         {std::pair{outputBeginEdit, &r.OutBegin}, std::pair{outputEndEdit, &r.OutEnd}}) {
      const QSignalBlocker block(spin);
      spin->setRange(limits.Low, limits.High);
      if (!spin->hasFocus()) spin->setValue(*value);
      // setRange has already pulled the edit inside the limits, so even an edit that has the focus
      // and was not set yields an allowed value. With limits 0 to 10, a stored 20 is shown and
      // stored as 10. A value within the limits stays as stored, even if the edit rounds it.
      if (*value < limits.Low || *value > limits.High) *value = float(spin->value());
    }
    outputUnitLabel->setText(Kr71100OutputUnit(output));
    outputSpanErrorLabel->setText(Kr71100OutputSpanErrorText(output));
    outputSpanErrorLabel->adjustSize();
  }
  for (QWidget* w : {static_cast<QWidget*>(outputRangeLabel),
                     static_cast<QWidget*>(outputBeginEdit), static_cast<QWidget*>(outputToLabel),
                     static_cast<QWidget*>(outputEndEdit), static_cast<QWidget*>(outputUnitLabel)})
    w->setVisible(adjustable);

  {
    const QSignalBlocker block(errorBehaviourList);
    // The choice is carried over by index, since the item texts change with the language and the
    // output range and could not be matched.
    const int selected = errorBehaviourList->currentIndex();
    errorBehaviourList->clear();
    errorBehaviourList->addItems(Kr71100ErrorItems(output, r.Firmware, r.OutBegin, r.OutEnd,
                                                   GermanComma(Program().Language)));
    errorBehaviourList->setCurrentIndex(Kr71100ErrorItem(selected, errorBehaviourList->count()));
  }
  // An item the new list lacks became item 0: the record follows the list.
  if (errorBehaviourList->currentIndex() >= 0)
    r.Pc.Fehler = static_cast<uint8_t>(errorBehaviourList->currentIndex());
}

void TKR71100Form::onOutputChanged() {
  // An adjustable output the record's firmware lacks (the list was built
  // for a newer one) becomes output 0 in the list as in the record.
  const int output = NormalisedOutput();
  if (output != outputList->currentIndex()) {
    const QSignalBlocker block(outputList);
    outputList->setCurrentIndex(output);
  }
  Record().Pc.Ausgang = static_cast<uint8_t>(output);
  // Takes the output from the list and not from the record, which is why the list had to be
  // corrected above.
  RebuildErrorList();
  // An empty selection has index -1, which would become 255 in the byte field; std::max turns it
  // into item 0. The handlers below do the same.
  Record().Pc.Fehler = static_cast<uint8_t>(std::max(0, errorBehaviourList->currentIndex()));
  MarkModified();
}

void TKR71100Form::onCharacteristicChanged() {
  Record().Pc.Kennlinie = static_cast<uint8_t>(std::max(0, characteristicList->currentIndex()));
  MarkModified();
}

void TKR71100Form::onErrorBehaviourChanged() {
  Record().Pc.Fehler = static_cast<uint8_t>(std::max(0, errorBehaviourList->currentIndex()));
  MarkModified();
}

void TKR71100Form::onOutputRangeEdited(QDoubleSpinBox* sender) {
  // With a fixed output the two edits are not in use, and the range in the record is left as it
  // is.
  if (!Kr71100IsAdjustable(NormalisedOutput())) return;
  TDeviceRecord& r = Record();
  (sender == outputBeginEdit ? r.OutBegin : r.OutEnd) = float(sender->value());
  // Items 1 and 3 of the error list name the adjustable values.
  RebuildErrorList();
  MarkModified();
}

void TKR71100Form::onCharacteristicEditor() {
  // The editor is given the record itself, so a copy made beforehand is what a change is measured
  // against. The result of exec() is not used: opening the editor and leaving the characteristic
  // as it was marks nothing as modified.
  const TDeviceRecord before = Record();
  {
    TCharacteristicEditorForm editor(Record(), Program().TempUnit, Program().Language, this);
    editor.exec();
  }
  // New points must not be lost when the window closes without a question,
  // and the device has yet to receive them.
  if (!SameCharacteristic(before, Record())) {
    Program().FileModified = true;
    Program().DeviceModified = true;
    UpdateCaption();
  }
  // The wiring picture follows the characteristic's input signal.
  UpdateViews();
}

void TKR71100Form::onTeachIn() {
  // Teach-in borrows the master and may change the range: afterwards the
  // window takes the master back and shows the record again.
  TTeachInForm teachIn(Session(), Services(), this);
  teachIn.ExpectedCodeLo = 2;
  teachIn.ExpectedCodeHi = 0;
  teachIn.ExpectedExt = -1;
  teachIn.ModelName = QStringLiteral("kr71100");
  teachIn.Label1->setText(sensorList->currentText());
  teachIn.TeachInButton = teachInButton;
  // Returns only after the dialog is closed, so all its settings have to be in place before this
  // call.
  teachIn.exec();
  InstallResponseHandler();
  ShowRecord();
}

// --- Showing the record -----------------------------------------------------------------

void TKR71100Form::ShowRecord() {
  // onSensorChanged and onOutputChanged below call MarkModified although showing a record is no
  // edit. The guard has to outlive both calls, so it must remain a named local of the whole
  // method.
  const TModifiedFlagsKept keep(*this);
  TDeviceRecord& r = Record();
  // Worked out before anything is written, because the handlers called below change the record as
  // they go: they can clamp the range, replace the connection code and overwrite the error item.
  // Later steps therefore read from here and not from the record.
  const TKr71100Shown shown = Kr71100SettingsToShow(r);

  tagEdit->setText(FixedTextToString(r.Messstelle).trimmed());

  // A device running on its DIP switches shows that set. It becomes the set
  // the window edits, saves and writes, so what is shown is what is kept.
  r.Pc.SensorCode = shown.SensorCode;
  r.Pc.Connection = shown.Connection;
  r.Pc.StartTemp = shown.Start;
  r.Pc.EndTemp = shown.End;
  // When the switch set is shown, the record keeps its own cold-junction temperature and line
  // resistance, and further down its own output range.
  if (!shown.FromSwitches) {
    r.Pc.ManTemp = shown.ManTemp;
    r.Pc.Ofs2Wire = shown.Ofs2Wire;
  }

  // A code no listed row carries selects nothing; the sensor-dependent
  // controls then keep what they showed.
  {
    const QSignalBlocker block(sensorList);
    sensorList->setCurrentIndex(-1);
    sensorList->setCurrentIndex(listedSensors_.ItemForCode(shown.SensorCode));
  }
  // Needs the sensor row selected and the connection and range already in the record. It fills the
  // cold-junction edit too, but not the line resistance, which does not depend on the display unit
  // and follows here. CheckNumbers comes after both texts are set.
  onSensorChanged();
  lineResistanceEdit->setText(Kr71100ExtraRowText(r.Pc.Ofs2Wire, QLocale()));
  CheckNumbers();

  {
    const QSignalBlocker a(outputList), k(characteristicList);
    outputList->setCurrentIndex(Kr71100OutputItem(shown.Output, outputList->count()));
    characteristicList->setCurrentIndex(shown.Kennlinie);
  }
  if (shown.FromSwitches) {
    for (QDoubleSpinBox* s : {outputBeginEdit, outputEndEdit}) {
      const QSignalBlocker block(s);
      // Lifts a smaller maximum that an earlier output may have left. If the output now shown is
      // adjustable, RebuildErrorList sets its proper limits afterwards.
      s->setMaximum(20);
    }
  } else {
    // Has to be in the record before onOutputChanged, because RebuildErrorList takes both the
    // edits' values and the error texts from there.
    r.OutBegin = shown.OutBegin;
    r.OutEnd = shown.OutEnd;
  }
  onOutputChanged();  // rebuilds the error list for the output shown
  {
    // Set after the list has been rebuilt. Until here the list carries the item chosen for the
    // previous record, and onOutputChanged has just written that one into Pc.Fehler; the
    // assignment below puts the right item back.
    const QSignalBlocker f(errorBehaviourList);
    errorBehaviourList->setCurrentIndex(
        Kr71100ErrorItem(shown.Fehler, errorBehaviourList->count()));
  }
  // Codes beyond the lists are kept as the items show them.
  r.Pc.Kennlinie = static_cast<uint8_t>(characteristicList->currentIndex());
  r.Pc.Fehler = static_cast<uint8_t>(std::max(0, errorBehaviourList->currentIndex()));
  UpdateViews();
}

// --- Views ----------------------------------------------------------------------------------

TKr71100Controls TKR71100Form::Controls() const {
  // Gathers plain values so that the computation needs no widgets. The range is taken as
  // displayed, which is why the temperature unit goes with it. Missing selections count as item 0,
  // while the sensor may stay null. CharInput comes from the record because it has no control in
  // this window.
  TKr71100Controls c;
  c.Sensor = SelectedSensor();
  c.ConnectionIndex = std::max(0, connectionList->currentIndex());
  c.ShownStart = float(rangeStartEdit->value());
  c.ShownEnd = float(rangeEndEdit->value());
  c.TempUnit = Program().TempUnit;
  c.Output = NormalisedOutput();
  c.Kennlinie = std::max(0, characteristicList->currentIndex());
  c.Fehler = std::max(0, errorBehaviourList->currentIndex());
  c.OutBegin = float(outputBeginEdit->value());
  c.OutEnd = float(outputEndEdit->value());
  c.CharInput = Record().CharInput;
  return c;
}

uint32_t TKR71100Form::ComputeDipWord() const {
  // Computed afresh and not read from views_, so the word matches the controls even if UpdateViews
  // has not run since they changed.
  return ComputeKr71100Views(Controls(), QLocale(), palette().color(QPalette::Window)).DipWord;
}

void TKR71100Form::UpdateViews() {
  views_ = ComputeKr71100Views(Controls(), QLocale(), palette().color(QPalette::Window));
  ShowViews(views_);
}

// --- Start-up ---------------------------------------------------------------------------

void TKR71100Form::StartupSelect() {
  // Setting the index from code does not emit activated, so the handler has to be called by hand.
  sensorList->setCurrentIndex(0);
  onSensorChanged();
}

void TKR71100Form::PresetDefaultRange() {
  const TKr71100Sensor* sensor = SelectedSensor();
  if (!sensor) return;
  // The two numbers are in the record's unit, not the display unit. ShowRange fits them to the
  // sensor's limits and stores the result: where the range may end at 75 at most, the preset
  // becomes 0 to 75.
  ShowRange(*sensor, 0.0f, 100.0f);
}
