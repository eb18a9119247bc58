#include "K38r72100Form.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ControlTips.h"
#include "ComboItemHint.h"
#include "DatasetFile.h"
#include "FrameStrings.h"
#include "Help.h"
#include "K38r72100Strings.h"
#include "LayoutControls.h"
#include "NumberText.h"
#include "ProgramState.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "ResourceUnit.h"
#include "TextFit.h"

TK38R72100Form::TK38R72100Form(TDeviceSession& session, IWindowServices& services, QWidget* parent)
    : TDeviceForm(kRowK38R72100, session, services, parent) {
  setObjectName(QStringLiteral("TK38R72100Form"));
  CreateControls();
  SetHelpKeywords();
  FormCreate();
}

TK38R72100Form::~TK38R72100Form() = default;

// --- Layout ----------------------------------------------------------------

void TK38R72100Form::CreateControls() {
  PlaceTitleAndTag(410);
  titleLabel->setText(QStringLiteral("Universal-Messumformer K38R72100"));

  sensorLabel = NewLabel(client, "Label2", "Sensortyp", 20, 60);
  sensorList = PlaceList(new TDropDownComboBox(client), "SensorComboBox", 120, 56, 290);
  connectionLabel = NewLabel(client, "Label3", "Anschluss", 20, 92);
  connectionList = PlaceList(new QComboBox(client), "KompensationComboBox", 120, 88, 290);

  rangeLabel = NewLabel(client, "Label4", "Messbereich", 20, 124);
  rangeStartEdit = NewRangeEdit(client, "AnfangFloatSpinEdit", 120, 120, 92, 1, 1.0);
  rangeStartUnitLabel = NewLabel(client, "Label139", "°C", 216, 124);
  rangeToLabel = NewLabel(client, "Label137", "bis", 262, 124);
  rangeEndEdit = NewRangeEdit(client, "EndFloatSpinEdit", 288, 120, 92, 1, 1.0);
  rangeEndUnitLabel = NewLabel(client, "Label138", "°C", 384, 124);

  lineResistanceLabel = NewLabel(client, "Label142", "Leitungswid. 2-Leiter", 20, 156);
  lineResistanceEdit = NewNumberEdit(client, "EditOfs2Wire", 180, 152, 92);
  lineResistanceUnitLabel = NewLabel(client, "Label144", "Ohm", 276, 156);
  coldJunctionLabel = NewLabel(client, "Label143", "Vergleichstemp. man", 20, 188);
  coldJunctionEdit = NewNumberEdit(client, "EditManTemp", 180, 184, 92);
  coldJunctionUnitLabel = NewLabel(client, "Label145", "°C", 276, 188);

  spanErrorLabel = NewWarningLabel(client, "SpanError", "min. Spanne = 50 °C !", 180, 216);
  // Beside whichever of the two edits holds text that is no number.
  numberErrorLabel = NewWarningLabel(client, "NumberError", "Keine Zahl!", 306, 156);

  terminalPicture = NewPicture(client, "Image1", 44, 242, 125, 140);
  terminalHighlight = NewPicture(client, "Image1Overlay", 44, 242, 125, 140);
  terminalHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
  terminalHighlight->hide();
  wiringPicture = NewPicture(client, "ImageAnschaltung", 216, 240, 196, 141);

  viewsFrame = NewDivider(client, "Bevel1", 430, 52, 412);

  outputGroup = NewRadioGroup(client, "AusgangRadioGroup", " Ausgang ", 444, 52, 164, 170);
  QStringList outputs;
  for (const TK72Output& o : K72Outputs()) outputs << QString::fromLatin1(o.Text);
  outputGroup->SetItems(outputs);
  outputGroup->SetItemIndex(0);
  errorBehaviourGroup = NewRadioGroup(client, "FehlerRadioGroup", " bei Fehler ", 620, 52, 125, 76);
  errorBehaviourGroup->SetItems({"22 mA", "0 mA"});
  errorBehaviourGroup->SetItemIndex(0);
  characteristicGroup =
      NewRadioGroup(client, "KennlinieRadioGroup", " Kennlinie ", 620, 140, 125, 76);
  characteristicGroup->SetItems({"steigend", "fallend"});
  characteristicGroup->SetItemIndex(0);

  diagramPicture = NewPicture(client, "DiagrammImage", 448, 240, 301, 173);
  readoutLabel = NewPicture(client, "ValueLabel", 448, 420, 303, 16);
  readoutLabel->setAlignment(Qt::AlignCenter);

  RouteHover(terminalPicture, diagramPicture);

  // User actions only; the code runs the handlers itself where a change
  // must follow, and sets values under a signal blocker.
  connect(sensorList, &QComboBox::activated, this, [this] { onSensorChanged(); });
  connect(connectionList, &QComboBox::activated, this, [this] { onConnectionChanged(); });
  connect(rangeStartEdit, &QDoubleSpinBox::valueChanged, this, [this] { onRangeStartChanged(); });
  connect(rangeEndEdit, &QDoubleSpinBox::valueChanged, this, [this] { onRangeEndChanged(); });
  connect(lineResistanceEdit, &QLineEdit::textChanged, this, [this] { onLineValuesChanged(); });
  connect(coldJunctionEdit, &QLineEdit::textChanged, this, [this] { onLineValuesChanged(); });
  connect(outputGroup, &TRadioGroup::Click, this, &TK38R72100Form::onOutputChanged);
  connect(characteristicGroup, &TRadioGroup::Click, this, &TK38R72100Form::onCharacteristicChanged);
  connect(errorBehaviourGroup, &TRadioGroup::Click, this, &TK38R72100Form::onErrorBehaviourChanged);
}

void TK38R72100Form::SetHelpKeywords() {
  const QString prefix = "HTML/" + HelpFolder() + "/";
  auto help = [&](std::initializer_list<QWidget*> widgets, const char* topic) {
    for (QWidget* w : widgets) SetHelpKeyword(w, prefix + topic + ".html");
  };
  help({sensorList, sensorLabel, titleLabel}, "sensortype");
  help({connectionList, connectionLabel}, "compensation");
  help({rangeStartEdit, rangeLabel, rangeStartUnitLabel, spanErrorLabel, numberErrorLabel},
       "begin-of-measuring-range");
  help({rangeEndEdit, rangeToLabel, rangeEndUnitLabel}, "end-of-measuring-range");
  help({lineResistanceEdit, lineResistanceLabel, lineResistanceUnitLabel},
       "cable-resistance-2-wire");
  help({coldJunctionEdit, coldJunctionLabel, coldJunctionUnitLabel}, "manual-cold-junction-temp");
  help({tagEdit, tagLabel}, "point-of-measurement");
  help({outputGroup}, "output");
  help({characteristicGroup}, "characteristic");
  help({errorBehaviourGroup}, "output-on-error");
  help({diagramPicture, readoutLabel}, "transfer-function");
  help({terminalPicture, terminalHighlight, wiringPicture}, "terminal-ports");
  help({openFileButton}, "file-open");
  help({saveDatasetButton}, "file-save");
  help({loadFromDeviceButton}, "load-from-device");
  help({saveInDeviceButton}, "save-into-device");
  for (int i = 0; i < outputGroup->Count(); ++i)
    SetHelpKeyword(outputGroup->Button(i), prefix + "output.html");
}

// --- Model identity ------------------------------------------------------------


const TK72Sensor& TK38R72100Form::SelectedSensor() const {
  const TK72Sensor* s = K72SensorAt(sensorList->currentIndex());
  return s ? *s : K72Sensors()[0];
}

int TK38R72100Form::OutputItem() const {
  return std::clamp(outputGroup->ItemIndex(), 0, kK72OutputCount - 1);
}

QString TK38R72100Form::SensorHint(int index) const {
  const TK72Sensor* s = K72SensorAt(index);
  return s && s->Hint ? QString::fromUtf8(s->Hint) : QString();
}

// --- Texts -------------------------------------------------------------------------

void TK38R72100Form::ApplyLanguage() {
  ApplyCommonTexts();
  sensorLabel->setText(Text("rssensortyp"));
  rangeLabel->setText(Text("rsmessbereich"));
  rangeToLabel->setText(Text("rsbis"));
  lineResistanceLabel->setText(Text("rsofs2wire"));
  coldJunctionLabel->setText(Text("rsmantemp"));
  FitLabel(sensorLabel, sensorList->x() - sensorLabel->x() - 4);
  FitLabel(rangeLabel, rangeStartEdit->x() - rangeLabel->x() - 4);
  FitLabel(rangeToLabel, rangeEndEdit->x() - rangeToLabel->x() - 2);
  FitLabel(lineResistanceLabel, lineResistanceEdit->x() - lineResistanceLabel->x() - 4);
  FitLabel(coldJunctionLabel, coldJunctionEdit->x() - coldJunctionLabel->x() - 4);
  outputGroup->setTitle(" " + Text("rsausgang") + " ");
  characteristicGroup->setTitle(" " + Text("rskennlinie") + " ");
  {
    const QSignalBlocker block(characteristicGroup);
    const int k = characteristicGroup->ItemIndex();
    characteristicGroup->SetItems({Text("rssteigend"), Text("rsfallend")});
    characteristicGroup->SetItemIndex(k);
  }
  errorBehaviourGroup->setTitle(" " + Text("rsbeifehler") + " ");
  SetControlTip(sensorList, ControlTip::Sensor);
  SetControlTip(rangeStartEdit, ControlTip::RangeStart);
  SetControlTip(rangeEndEdit, ControlTip::RangeEnd);
  SetControlTip(lineResistanceEdit, ControlTip::LineResistance);
  SetControlTip(coldJunctionEdit, ControlTip::ColdJunction);
  SetControlTip(outputGroup, ControlTip::Output);
  SetControlTip(characteristicGroup, ControlTip::Characteristic);
  SetControlTip(errorBehaviourGroup, ControlTip::ErrorBehaviour);

  const int selected = sensorList->currentIndex();
  sensorList->clear();
  for (const TK72Sensor& s : K72Sensors()) sensorList->addItem(s.Name(Program().Language));
  sensorList->setCurrentIndex(selected >= 0 && selected < kK72SensorCount ? selected : 0);
  // A language switch is no edit: the flags stay as they were.
  const TModifiedFlagsKept keep(*this);
  onSensorChanged();
}

// --- Sensor, ranges, connection -------------------------------------------------

void TK38R72100Form::SetSpinValue(QDoubleSpinBox* edit, double value) {
  const QSignalBlocker block(edit);
  edit->setValue(value);
}

void TK38R72100Form::onSensorChanged() {
  TDeviceRecord& r = Record();
  if (sensorList->currentIndex() < 0) sensorList->setCurrentIndex(0);
  const TK72Sensor& sensor = SelectedSensor();
  r.Pc.SensorCode = sensor.Code;

  connectionList->clear();
  for (const QString& key : K72ConnectionKeys(sensor.Class))
    connectionList->addItem(Text(key.toLatin1().constData()));
  const bool thermocouple = sensor.Class == TK72Class::Thermocouple;
  connectionLabel->setText(Text(thermocouple ? "rskompensation" : "rsanschluss"));
  SetControlTip(connectionList, thermocouple ? ControlTip::Compensation : ControlTip::Connection);
  FitLabel(connectionLabel, connectionList->x() - connectionLabel->x() - 4);

  const QString unit = K72RangeUnit(sensor);
  rangeStartUnitLabel->setText(unit);
  rangeEndUnitLabel->setText(unit);
  rangeStartUnitLabel->adjustSize();
  rangeEndUnitLabel->adjustSize();
  spanErrorLabel->setText(Text("rsminspanne50c") + " = " + QString::number(sensor.Span) + " " +
                          unit + " !");
  spanErrorLabel->adjustSize();

  // Wirings and compensations show the record's connection code, which is
  // their item index; the one-item lists of mV and potentiometer show item 0.
  // So "2-Leiter" forced by a mV input stays 2-wire for a Pt 100, and a
  // thermocouple's "Manuell" (3), which three wirings do not have, falls
  // back to item 0.
  const bool codeIsItem = sensor.Class == TK72Class::Resistance || thermocouple;
  const int wanted = codeIsItem ? r.Pc.Connection : 0;
  const int item = wanted >= 0 && wanted < connectionList->count() ? wanted : 0;
  connectionList->setCurrentIndex(item);
  r.Pc.Connection = K72ConnectionCode(sensor.Class, item);

  // The spin edits clamp the record's range into the sensor's limits; the
  // clamped values are what is kept, so a save sends what is shown.
  const TK72Limits limits = K72RangeLimits(sensor);
  for (QDoubleSpinBox* e : {rangeStartEdit, rangeEndEdit}) {
    const QSignalBlocker block(e);
    e->setRange(e == rangeStartEdit ? limits.StartMin : limits.EndMin,
                e == rangeStartEdit ? limits.StartMax : limits.EndMax);
  }
  SetSpinValue(rangeStartEdit, r.Pc.StartTemp);
  SetSpinValue(rangeEndEdit, r.Pc.EndTemp);
  r.Pc.StartTemp = static_cast<float>(rangeStartEdit->value());
  r.Pc.EndTemp = static_cast<float>(rangeEndEdit->value());

  MarkModified();
}

void TK38R72100Form::onConnectionChanged() {
  Record().Pc.Connection =
      K72ConnectionCode(SelectedSensor().Class, connectionList->currentIndex());
  MarkDeviceModified();
  UpdateViews();
}

void TK38R72100Form::onRangeStartChanged() {
  Record().Pc.StartTemp = static_cast<float>(rangeStartEdit->value());
  MarkModified();
}

void TK38R72100Form::onRangeEndChanged() {
  Record().Pc.EndTemp = static_cast<float>(rangeEndEdit->value());
  MarkModified();
}

std::optional<float> TK38R72100Form::EditNumber(const QLineEdit* edit) {
  const std::optional<double> v = ParseNumber(edit->text());
  // Beyond the float range the device would get infinity.
  if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*v);
}

void TK38R72100Form::onLineValuesChanged() {
  // Typed in the user's notation. Text that is no number is not taken (the
  // record keeps the last number) and blocks saving until it is corrected.
  if (const std::optional<float> v = EditNumber(lineResistanceEdit)) Record().Pc.Ofs2Wire = *v;
  if (const std::optional<float> v = EditNumber(coldJunctionEdit)) Record().Pc.ManTemp = *v;
  CheckSpan();
}

const QLineEdit* TK38R72100Form::InvalidNumberEdit() const {
  // Only a row the user sees can hold him up; a hidden row's value is not
  // used by the chosen wiring.
  for (const QLineEdit* e : {lineResistanceEdit, coldJunctionEdit})
    if (!e->isHidden() && !EditNumber(e)) return e;
  return nullptr;
}

QString TK38R72100Form::InputError() const {
  const QLineEdit* e = InvalidNumberEdit();
  if (!e) return {};
  // The caption's text, not the label's, which may be shrunk or wrapped.
  return FrameString(FrameText::NotANumberBlocksSaving)
      .arg(Text(e == lineResistanceEdit ? "rsofs2wire" : "rsmantemp"));
}

// --- Output, characteristic, error -------------------------------------------------

void TK38R72100Form::onOutputChanged() {
  const int item = OutputItem();
  Record().Pc.Ausgang = static_cast<uint8_t>(item);
  const TK72Output& o = K72Outputs()[static_cast<size_t>(item)];
  {
    const QSignalBlocker block(errorBehaviourGroup);
    const int f = std::max(0, errorBehaviourGroup->ItemIndex());
    errorBehaviourGroup->SetItems(
        {QString::fromLatin1(o.ErrorHigh), QString::fromLatin1(o.ErrorLow)});
    errorBehaviourGroup->SetItemIndex(f);
  }
  MarkModified();
}

void TK38R72100Form::onCharacteristicChanged() {
  Record().Pc.Kennlinie = static_cast<uint8_t>(std::max(0, characteristicGroup->ItemIndex()));
  MarkModified();
}

void TK38R72100Form::onErrorBehaviourChanged() {
  Record().Pc.Fehler = static_cast<uint8_t>(std::max(0, errorBehaviourGroup->ItemIndex()));
  MarkModified();
}

// --- Showing the record -----------------------------------------------------------------

void TK38R72100Form::ShowRecord() {
  const TModifiedFlagsKept keep(*this);
  TDeviceRecord& r = Record();
  const TParamSet set = r.Pc;

  // The tag is shown trimmed, and what is shown is what a save or a write
  // sends: a file's blanks at either end go.
  const QString tag = FixedTextToString(r.Messstelle).trimmed();
  tagEdit->setText(tag);
  SetFixedText(r.Messstelle, tag);
  // A code no row has shows the first row (Pt 100), which the record then
  // holds: the table is never indexed with it, and what is shown is sent.
  sensorList->setCurrentIndex(std::max(0, K72SensorIndexForCode(set.SensorCode)));
  onSensorChanged();
  connectionList->setCurrentIndex(K72ConnectionItem(SelectedSensor().Class, set.Connection));
  onConnectionChanged();

  // The sensor change put the record's range through the spin edits: the
  // record now holds the clamped values.
  // One decimal, never grouped; the record keeps the values as shown, so a
  // save or a write sends what the window shows.
  {
    const QSignalBlocker a(lineResistanceEdit), b(coldJunctionEdit);
    lineResistanceEdit->setText(FormatNumber(double{set.Ofs2Wire}, 1));
    coldJunctionEdit->setText(FormatNumber(double{set.ManTemp}, 1));
  }
  r.Pc.Ofs2Wire = EditNumber(lineResistanceEdit).value_or(0.0f);
  r.Pc.ManTemp = EditNumber(coldJunctionEdit).value_or(0.0f);

  // Output codes 8 ... 15 have no item: the first item (0 ... 20 mA) is shown
  // and kept, as a click on it would.
  const TK72Output* output = K72OutputForCode(set.Ausgang);
  outputGroup->SetItemIndex(output ? set.Ausgang & 0x0F : 0);
  onOutputChanged();
  characteristicGroup->SetItemIndex(set.Kennlinie & 1);
  onCharacteristicChanged();
  errorBehaviourGroup->SetItemIndex(set.Fehler & 1);
  onErrorBehaviourChanged();
  UpdateViews();
}

// --- Views ----------------------------------------------------------------------------------

void TK38R72100Form::CheckSpan() {
  const bool spanValid =
      K72SpanValid(SelectedSensor(), rangeStartEdit->value(), rangeEndEdit->value());
  spanErrorLabel->setVisible(!spanValid);
  const QString style =
      spanValid ? QString()
                : QStringLiteral("QDoubleSpinBox { background-color: rgb(255, 188, 193); }");
  rangeStartEdit->setStyleSheet(style);
  rangeEndEdit->setStyleSheet(style);

  // Text that is no number blocks like a span error, and also the file
  // menu's save entries: the record does not hold what the edit shows.
  const QLineEdit* invalid = InvalidNumberEdit();
  for (QLineEdit* e : {lineResistanceEdit, coldJunctionEdit})
    e->setStyleSheet(e == invalid ? QStringLiteral("QLineEdit { background-color: rgb(255, 188, "
                                                   "193); }")
                                  : QString());
  numberErrorLabel->setText(FrameString(FrameText::NotANumber));
  numberErrorLabel->adjustSize();
  if (invalid) numberErrorLabel->move(numberErrorLabel->x(), invalid->y() + 4);
  numberErrorLabel->setVisible(invalid != nullptr);

  const bool valid = spanValid && !invalid;
  for (QPushButton* b : {saveInDeviceButton, saveDatasetButton}) b->setEnabled(valid);
  for (QAction* a : {loadFromDeviceAction, saveInDeviceAction}) a->setEnabled(valid);
  for (QAction* a : {saveAction, saveAsAction}) a->setEnabled(!invalid);
}

void TK38R72100Form::UpdateViews() {
  // The connection picture first: it decides which extra row is visible,
  // and only a visible row's number is checked.
  UpdateConnectionPicture();
  CheckSpan();
  UpdateDiagram();
}

// --- Start-up ---------------------------------------------------------------------------

void TK38R72100Form::StartupSelect() {
  sensorList->setCurrentIndex(0);
  connectionList->setCurrentIndex(0);
  onSensorChanged();
}

void TK38R72100Form::PresetDefaultRange() {
  SetSpinValue(rangeStartEdit, 0.0);
  SetSpinValue(rangeEndEdit, 100.0);
  Record().Pc.StartTemp = static_cast<float>(rangeStartEdit->value());
  Record().Pc.EndTemp = static_cast<float>(rangeEndEdit->value());
}

