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

#include "ComboItemHint.h"
#include "Help.h"
#include "Kr71100Record.h"
#include "Kr71100Strings.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "ResourceUnit.h"
#include "TextFit.h"

namespace {
bool GermanComma(const QString& language) { return language.startsWith(QLatin1String("de")); }
}  // namespace

TKR71100Form::TKR71100Form(TDeviceSession& session, IWindowServices& services, QWidget* parent)
    : TDeviceForm(kRowKR71100, session, services, parent) {
  setObjectName(QStringLiteral("KR71100Form"));
  CreateControls();
  SetHelpKeywords();
  FormCreate();
}

TKR71100Form::~TKR71100Form() = default;

// --- Layout ----------------------------------------------------------------

void TKR71100Form::CreateControls() {
  auto label = [this](const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, Client);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  auto combo = [this](QComboBox* c, const char* name, int x, int y, int w, int visible) {
    c->setObjectName(name);
    c->setGeometry(x, y, w, 23);
    c->setMaxVisibleItems(visible);
    c->setFocusPolicy(Qt::StrongFocus);
    return c;
  };
  auto spin = [this](const char* name, int x, int y, int w, int decimals, double step) {
    auto* s = new QDoubleSpinBox(Client);
    s->setObjectName(name);
    s->setGeometry(x, y, w, 23);
    s->setDecimals(decimals);
    s->setSingleStep(step);
    // A typed value is taken when the edit is left or Enter is pressed, so
    // "-5" on the way to "-50" never trips the span check.
    s->setKeyboardTracking(false);
    return s;
  };
  auto edit = [this](const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(QStringLiteral("0,0"), Client);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 23);
    return e;
  };
  auto image = [this](const char* name, int x, int y, int w, int h) {
    auto* l = new QLabel(Client);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
  };
  auto red = [](QLabel* l) {
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setStyleSheet("color: red");
    l->hide();
  };

  Label1->setGeometry(20, 16, 400, 23);
  QFont title("Arial");
  title.setPixelSize(19);
  Label1->setFont(title);
  MessstelleLabel->move(460, 20);
  MessstelleLabel->adjustSize();
  EditMessStelle->setGeometry(581, 17, 164, 23);

  Label2 = label("Label2", "Sensortyp", 20, 68);
  SensorComboBox = combo(new TDropDownComboBox(Client), "SensorComboBox", 120, 64, 260, 16);
  // The two tool buttons share one place right of the sensor list.
  TabelleBitBtn = new QToolButton(Client);
  TabelleBitBtn->setObjectName("TabelleBitBtn");
  TabelleBitBtn->setText(QStringLiteral("…"));
  TabelleBitBtn->setGeometry(386, 63, 26, 25);
  TabelleBitBtn->hide();
  TeachInBitBtn = new QToolButton(Client);
  TeachInBitBtn->setObjectName("TeachInBitBtn");
  TeachInBitBtn->setText(QStringLiteral("T"));
  TeachInBitBtn->setGeometry(386, 63, 26, 25);
  TeachInBitBtn->hide();

  Label3 = label("Label3", "Anschluss", 20, 104);
  KompensationComboBox = combo(new QComboBox(Client), "KompensationComboBox", 120, 100, 260, 8);

  Label4 = label("Label4", "Messbereich", 20, 144);
  AnfangFloatSpinEdit = spin("AnfangFloatSpinEdit", 120, 140, 96, 1, 1.0);
  AnfangFloatSpinEdit->setRange(-270, 2500);
  Label139 = label("Label139", "°C", 220, 144);
  Label137 = label("Label137", "bis", 256, 144);
  EndFloatSpinEdit = spin("EndFloatSpinEdit", 284, 140, 96, 1, 1.0);
  EndFloatSpinEdit->setRange(-200, 2500);
  Label138 = label("Label138", "°C", 384, 144);

  // The two extra rows share one line: the line resistance belongs to a
  // 2-wire resistance input, the cold junction to a thermocouple.
  Label142 = label("Label142", "Leitungswid. 2-Leiter", 20, 196);
  EditOfs2Wire = edit("EditOfs2Wire", 210, 192, 70);
  Label144 = label("Label144", "Ohm", 286, 196);
  Label143 = label("Label143", "Vergleichstemp. man", 20, 196);
  EditManTemp = edit("EditManTemp", 210, 192, 70);
  Label145 = label("Label145", "°C", 286, 196);
  for (QWidget* w : {static_cast<QWidget*>(Label142), static_cast<QWidget*>(EditOfs2Wire),
                     static_cast<QWidget*>(Label144), static_cast<QWidget*>(Label143),
                     static_cast<QWidget*>(EditManTemp), static_cast<QWidget*>(Label145)})
    w->hide();

  SpanError = label("SpanError", "min. Spanne = 50 °C !", 120, 168);
  red(SpanError);

  Image1 = image("Image1", 44, 242, 125, 140);
  Image1Overlay = image("Image1Overlay", 51, 226, 98, 164);
  Image1Overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
  Image1Overlay->hide();
  ImageAnschaltung = image("ImageAnschaltung", 216, 240, 196, 141);

  LoadButton->move(20, 391);
  SaveButton->move(20, 426);
  GetButton->move(228, 391);
  PutButton->move(228, 426);

  Bevel1 = new QFrame(Client);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::VLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(430, 52, 2, 412);

  Label7 = label("Label7", "Ausgang", 444, 64);
  AusgangComboBox = combo(new QComboBox(Client), "AusgangComboBox", 560, 60, 190, 10);
  Label8 = label("Label8", "Kennlinie", 444, 92);
  KennlinieComboBox = combo(new QComboBox(Client), "KennlinieComboBox", 560, 88, 190, 2);
  Label10 = label("Label10", "bei Fehler", 444, 120);
  FehlerComboBox = combo(new QComboBox(Client), "FehlerComboBox", 560, 116, 190, 4);
  Label9 = label("Label9", "Ausgangsbereich", 444, 148);
  OutAnfangFloatSpinEdit = spin("OutAnfangFloatSpinEdit", 560, 144, 72, 3, 0.1);
  Label141 = label("Label141", "bis", 638, 148);
  OutEndFloatSpinEdit = spin("OutEndFloatSpinEdit", 660, 144, 72, 3, 0.1);
  Label11 = label("Label11", "mA", 736, 148);
  for (QDoubleSpinBox* s : {OutAnfangFloatSpinEdit, OutEndFloatSpinEdit}) s->setRange(0, 20);
  for (QWidget* w : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(OutAnfangFloatSpinEdit),
                     static_cast<QWidget*>(Label141), static_cast<QWidget*>(OutEndFloatSpinEdit),
                     static_cast<QWidget*>(Label11)})
    w->hide();
  SpanError1 = label("SpanError1", "min. Spanne = 1 mA", 560, 172);
  red(SpanError1);

  DiagrammImage = image("DiagrammImage", 448, 196, 301, 173);
  ValueLabel = image("ValueLabel", 448, 370, 303, 16);
  ValueLabel->setAlignment(Qt::AlignCenter);
  PCLabel = image("PCLabel", 436, 388, 327, 16);
  PCLabel->setAlignment(Qt::AlignCenter);
  PCLabel->hide();
  Label5 = label("Label5", "S1", 460, 440);
  ImageDipS1 = image("ImageDipS1", 476, 416, 116, 40);
  Label6 = label("Label6", "S2", 604, 440);
  ImageDipS2 = image("ImageDipS2", 620, 416, 116, 40);

  Image1->setMouseTracking(true);
  Image1->installEventFilter(this);
  DiagrammImage->setMouseTracking(true);
  DiagrammImage->installEventFilter(this);

  // User actions only (activated, edited); the code runs the handlers itself
  // where a change must follow, and sets values with the signals blocked.
  connect(SensorComboBox, &QComboBox::activated, this, [this] { onSensorChanged(); });
  connect(KompensationComboBox, &QComboBox::activated, this, [this] { onConnectionChanged(); });
  connect(AusgangComboBox, &QComboBox::activated, this, [this] { onOutputChanged(); });
  connect(KennlinieComboBox, &QComboBox::activated, this, [this] { onCharacteristicChanged(); });
  connect(FehlerComboBox, &QComboBox::activated, this, [this] { onErrorBehaviourChanged(); });
  connect(AnfangFloatSpinEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onRangeEdited(AnfangFloatSpinEdit); });
  connect(EndFloatSpinEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onRangeEdited(EndFloatSpinEdit); });
  connect(OutAnfangFloatSpinEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onOutputRangeEdited(OutAnfangFloatSpinEdit); });
  connect(OutEndFloatSpinEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onOutputRangeEdited(OutEndFloatSpinEdit); });
  connect(EditOfs2Wire, &QLineEdit::textEdited, this, [this] { onExtraRowEdited(); });
  connect(EditManTemp, &QLineEdit::textEdited, this, [this] { onExtraRowEdited(); });
  connect(TabelleBitBtn, &QToolButton::clicked, this, [this] { onCharacteristicEditor(); });
  connect(TeachInBitBtn, &QToolButton::clicked, this, [this] { onTeachIn(); });
}

void TKR71100Form::SetHelpKeywords() {
  const QString prefix = "HTML/" + HelpFolder() + "/";
  auto help = [&](std::initializer_list<QWidget*> widgets, const char* topic) {
    for (QWidget* w : widgets) SetHelpKeyword(w, prefix + topic + ".html");
  };
  help({SensorComboBox, Label2, Label1}, "sensortype");
  help({KompensationComboBox, Label3}, "compensation");
  help({AnfangFloatSpinEdit, Label4, Label139, SpanError}, "begin-of-measuring-range");
  help({EndFloatSpinEdit, Label137, Label138}, "end-of-measuring-range");
  help({EditOfs2Wire, Label142, Label144}, "cable-resistance-2-wire");
  help({EditManTemp, Label143, Label145}, "manual-cold-junction-temp");
  help({AusgangComboBox, Label7}, "output");
  help({KennlinieComboBox, Label8}, "characteristic");
  help({OutAnfangFloatSpinEdit, Label9, SpanError1}, "begin-of-output-range");
  help({OutEndFloatSpinEdit, Label141, Label11}, "end-of-output-range");
  help({FehlerComboBox, Label10}, "output-on-error");
  help({EditMessStelle, MessstelleLabel}, "point-of-measurement");
  help({Image1, Image1Overlay, ImageAnschaltung}, "terminal-ports");
  help({DiagrammImage, ValueLabel}, "transfer-function");
  help({ImageDipS1, ImageDipS2, Label5, Label6, PCLabel}, "dip-switches");
  help({LoadButton}, "file-open");
  help({SaveButton}, "file-save");
  help({GetButton}, "load-from-device");
  help({PutButton}, "save-into-device");
  help({TabelleBitBtn}, "editable-characteristic");
  help({TeachInBitBtn}, "teach-in");
}

bool TKR71100Form::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (watched == Image1 || watched == DiagrammImage) {
    if (type == QEvent::MouseMove) {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      watched == Image1 ? onTerminalHover(pos) : onDiagramHover(pos);
    } else if (type == QEvent::Leave) {
      watched == Image1 ? onTerminalLeft() : onDiagramLeft();
    }
  }
  return TDeviceForm::eventFilter(watched, event);
}

// --- Model identity ------------------------------------------------------------

ResourceUnit& TKR71100Form::Strings() const { return Kr71100Strings(); }
QString TKR71100Form::Text(const char* key) const { return Kr71100Strings()[key]; }

void TKR71100Form::SetRecordDefaults() { SetKr71100Defaults(Record()); }

const TKr71100Sensor* TKR71100Form::SelectedSensor() const {
  return sensorList_.SensorOf(SensorComboBox->currentIndex());
}

int TKR71100Form::NormalisedOutput() const {
  return Kr71100NormaliseOutput(AusgangComboBox->currentIndex(), Record().Firmware);
}

QString TKR71100Form::SensorHint(int index) const { return Kr71100SensorHint(sensorList_, index); }

// --- Texts -------------------------------------------------------------------------

void TKR71100Form::ApplyLanguage() {
  ApplyCommonTexts();
  const QString& language = Program().Language;
  const uint16_t firmware = Record().Firmware;
  Label2->setText(Text("rssensortyp"));
  Label4->setText(Text("rsmessbereich"));
  Label137->setText(Text("rsbis"));
  Label141->setText(Text("rsbis"));
  Label142->setText(Text("rsofs2wire"));
  Label143->setText(Text("rsmantemp"));
  Label7->setText(Text("rsausgang"));
  Label8->setText(Text("rskennlinie"));
  Label10->setText(Text("rsbeifehler"));
  FitLabel(Label2, SensorComboBox->x() - Label2->x() - 4);
  FitLabel(Label4, AnfangFloatSpinEdit->x() - Label4->x() - 4);
  FitLabel(Label137, EndFloatSpinEdit->x() - Label137->x() - 2);
  FitLabel(Label141, OutEndFloatSpinEdit->x() - Label141->x() - 2);
  FitLabel(Label142, EditOfs2Wire->x() - Label142->x() - 4);
  FitLabel(Label143, EditManTemp->x() - Label143->x() - 4);
  for (QLabel* l : {Label7, Label8, Label10, Label9})
    FitLabel(l, AusgangComboBox->x() - l->x() - 4);

  // The lists follow the firmware the record holds now: 0x9999 in a new
  // window, the device's after a read once the language is switched.
  {
    const QSignalBlocker block(SensorComboBox);
    const int selected = SensorComboBox->currentIndex();
    sensorList_ = BuildKr71100SensorList(firmware, language);
    SensorComboBox->clear();
    SensorComboBox->addItems(sensorList_.Names);
    SensorComboBox->setCurrentIndex(KeptItem(selected, sensorList_.Count()));
  }
  {
    const QSignalBlocker block(AusgangComboBox);
    const int selected = AusgangComboBox->currentIndex();
    AusgangComboBox->clear();
    AusgangComboBox->addItems(Kr71100OutputItems(firmware));
    AusgangComboBox->setCurrentIndex(selected >= 0 && selected < AusgangComboBox->count() ? selected
                                                                                          : 0);
  }
  {
    const QSignalBlocker block(KennlinieComboBox);
    const int selected = std::max(0, KennlinieComboBox->currentIndex());
    KennlinieComboBox->clear();
    KennlinieComboBox->addItems({Text("rssteigend"), Text("rsfallend")});
    KennlinieComboBox->setCurrentIndex(std::min(selected, 1));
  }
  RebuildErrorList();

  PCLabel->setText(Text("rsdieseeinstel"));
  TabelleBitBtn->setToolTip(Text("rseingebbareke"));
  TeachInBitBtn->setToolTip(Text("rsteachinfunkt"));

  onSensorChanged();
  LoadTerminalPictures();
}

// --- Sensor, connection, ranges ---------------------------------------------------

double TKR71100Form::SetSpin(QDoubleSpinBox* spin, double low, double high, double value) {
  const QSignalBlocker block(spin);
  spin->setRange(low, high);
  spin->setValue(value);
  return spin->value();
}

void TKR71100Form::onSensorChanged() {
  const TKr71100Sensor* sensor = SelectedSensor();
  if (!sensor) return;  // nothing is sensor-dependent without a selection
  TDeviceRecord& r = Record();
  const int unit = Program().TempUnit;
  r.Pc.SensorCode = sensor->Code;
  TabelleBitBtn->setVisible(Kr71100HasCharacteristicEditor(sensor->Code));
  TeachInBitBtn->setVisible(Kr71100HasTeachIn(sensor->Code));

  {
    const QSignalBlocker block(KompensationComboBox);
    KompensationComboBox->clear();
    for (const TKr71100ConnectionItem& item : Kr71100Connections(sensor->Kind))
      KompensationComboBox->addItem(Text(item.Key));
    KompensationComboBox->setCurrentIndex(Kr71100ConnectionIndex(sensor->Kind, r.Pc.Connection));
  }
  r.Pc.Connection = Kr71100ConnectionCode(sensor->Kind, KompensationComboBox->currentIndex());
  Label3->setText(Text(Kr71100ConnectionLabelKey(sensor->Kind)));
  FitLabel(Label3, KompensationComboBox->x() - Label3->x() - 4);

  const QString unitText = Kr71100RangeUnitText(*sensor, unit);
  Label139->setText(unitText);
  Label138->setText(unitText);
  Label139->adjustSize();
  Label138->adjustSize();
  SpanError->setText(Kr71100SpanErrorText(*sensor, unit));
  SpanError->adjustSize();

  ShowRange(*sensor, r.Pc.StartTemp, r.Pc.EndTemp);

  // The cold-junction temperature follows the display unit like the range.
  Label145->setText(TempUnitText());
  Label145->adjustSize();
  EditManTemp->setText(Kr71100ExtraRowText(ToDisplayTemp(r.Pc.ManTemp), QLocale()));
  ColourRefused(EditManTemp, false);

  MarkModified();
}

void TKR71100Form::ShowRange(const TKr71100Sensor& sensor, float start, float end) {
  // The edits clamp to the sensor's limits. A value they had to clamp is
  // taken over from the edit, so a save or a write never sends a range the
  // window does not show; a value within the limits stays as stored, so
  // switching between °C and °F (the edits keep one decimal) never moves it.
  const int unit = Program().TempUnit;
  const TKr71100RangeLimits limits = Kr71100RangeLimitsFor(sensor, unit);
  TDeviceRecord& r = Record();
  auto show = [&](QDoubleSpinBox* spin, float low, float high, float stored, float& target) {
    const float shown = Kr71100Shown(sensor, stored, unit);
    const double value = SetSpin(spin, low, high, shown);
    target = shown < low || shown > high ? Kr71100Stored(sensor, float(value), unit) : stored;
  };
  show(AnfangFloatSpinEdit, limits.StartLow, limits.StartHigh, start, r.Pc.StartTemp);
  show(EndFloatSpinEdit, limits.EndLow, limits.EndHigh, end, r.Pc.EndTemp);
}

void TKR71100Form::onConnectionChanged() {
  if (const TKr71100Sensor* sensor = SelectedSensor())
    Record().Pc.Connection =
        Kr71100ConnectionCode(sensor->Kind, KompensationComboBox->currentIndex());
  UpdateViews();
}

void TKR71100Form::onRangeEdited(QDoubleSpinBox* sender) {
  const TKr71100Sensor* sensor = SelectedSensor();
  if (!sensor) return;
  const float stored = Kr71100Stored(*sensor, float(sender->value()), Program().TempUnit);
  (sender == AnfangFloatSpinEdit ? Record().Pc.StartTemp : Record().Pc.EndTemp) = stored;
  MarkModified();
}

void TKR71100Form::onExtraRowEdited() {
  // Text that is no finite number stores 0 (the device takes no infinity);
  // the edit turns pale red so the user sees that the text was not taken.
  const QLocale locale;
  TDeviceRecord& r = Record();
  auto number = [&](const QString& text) -> std::optional<float> {
    const QString t = text.trimmed();
    bool ok = false;
    float v = locale.toFloat(t, &ok);
    if (!ok) v = QLocale::c().toFloat(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
  };
  const std::optional<float> line = number(EditOfs2Wire->text());
  const std::optional<float> man = number(EditManTemp->text());
  r.Pc.Ofs2Wire = line.value_or(0.0f);
  r.Pc.ManTemp = man ? FromDisplayTemp(*man) : 0.0f;
  ColourRefused(EditOfs2Wire, !line);
  ColourRefused(EditManTemp, !man);
}

// --- Output, characteristic, error -------------------------------------------------

void TKR71100Form::RebuildErrorList() {
  TDeviceRecord& r = Record();
  const int output = NormalisedOutput();
  const bool adjustable = Kr71100IsAdjustable(output);
  if (adjustable) {
    const TKr71100OutputLimits limits = Kr71100OutputLimitsFor(output);
    // An edit the user is typing in keeps its text; the other shows the
    // record. A value beyond the output's limits (a file's 20 mA on the
    // voltage output) is shown clamped and taken over as shown.
    for (auto [spin, value] : {std::pair{OutAnfangFloatSpinEdit, &r.OutBegin},
                               std::pair{OutEndFloatSpinEdit, &r.OutEnd}}) {
      const QSignalBlocker block(spin);
      spin->setRange(limits.Low, limits.High);
      if (!spin->hasFocus()) spin->setValue(*value);
      if (*value < limits.Low || *value > limits.High) *value = float(spin->value());
    }
    Label11->setText(Kr71100OutputUnit(output));
    SpanError1->setText(Kr71100OutputSpanErrorText(output));
    SpanError1->adjustSize();
  }
  for (QWidget* w : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(OutAnfangFloatSpinEdit),
                     static_cast<QWidget*>(Label141), static_cast<QWidget*>(OutEndFloatSpinEdit),
                     static_cast<QWidget*>(Label11)})
    w->setVisible(adjustable);

  {
    const QSignalBlocker block(FehlerComboBox);
    const int selected = FehlerComboBox->currentIndex();
    FehlerComboBox->clear();
    FehlerComboBox->addItems(Kr71100ErrorItems(output, r.Firmware, r.OutBegin, r.OutEnd,
                                               GermanComma(Program().Language)));
    FehlerComboBox->setCurrentIndex(Kr71100ErrorItem(selected, FehlerComboBox->count()));
  }
  // An item the new list lacks became item 0: the record follows the list.
  if (FehlerComboBox->currentIndex() >= 0)
    r.Pc.Fehler = static_cast<uint8_t>(FehlerComboBox->currentIndex());
}

void TKR71100Form::onOutputChanged() {
  // An adjustable output the record's firmware lacks (the list was built
  // for a newer one) becomes output 0 in the list as in the record.
  const int output = NormalisedOutput();
  if (output != AusgangComboBox->currentIndex()) {
    const QSignalBlocker block(AusgangComboBox);
    AusgangComboBox->setCurrentIndex(output);
  }
  Record().Pc.Ausgang = static_cast<uint8_t>(output);
  RebuildErrorList();
  Record().Pc.Fehler = static_cast<uint8_t>(std::max(0, FehlerComboBox->currentIndex()));
  MarkModified();
}

void TKR71100Form::onCharacteristicChanged() {
  Record().Pc.Kennlinie = static_cast<uint8_t>(std::max(0, KennlinieComboBox->currentIndex()));
  MarkModified();
}

void TKR71100Form::onErrorBehaviourChanged() {
  Record().Pc.Fehler = static_cast<uint8_t>(std::max(0, FehlerComboBox->currentIndex()));
  MarkModified();
}

void TKR71100Form::onOutputRangeEdited(QDoubleSpinBox* sender) {
  if (!Kr71100IsAdjustable(NormalisedOutput())) return;
  TDeviceRecord& r = Record();
  (sender == OutAnfangFloatSpinEdit ? r.OutBegin : r.OutEnd) = float(sender->value());
  // Items 1 and 3 of the error list name the adjustable values.
  RebuildErrorList();
  MarkModified();
}

void TKR71100Form::onCharacteristicEditor() {
  // The characteristic editor opens here once it exists; afterwards the
  // wiring picture follows the characteristic's input.
  UpdateViews();
}

void TKR71100Form::onTeachIn() {
  // Teach-in opens here once it exists; as it borrows the master and may
  // change the range, the window then takes the master back and shows the
  // record again.
}

void TKR71100Form::MarkModified() {
  Program().FileModified = true;
  Program().DeviceModified = true;
  UpdateCaption();
  UpdateViews();
}

// --- Showing the record -----------------------------------------------------------------

void TKR71100Form::ShowRecord() {
  const bool fileModified = Program().FileModified;
  const bool deviceModified = Program().DeviceModified;
  TDeviceRecord& r = Record();
  const TKr71100Shown shown = Kr71100SettingsToShow(r);

  EditMessStelle->setText(FixedTextToString(r.Messstelle).trimmed());

  // A device running on its DIP switches shows that set. It becomes the set
  // the window edits, saves and writes, so what is shown is what is kept.
  r.Pc.SensorCode = shown.SensorCode;
  r.Pc.Connection = shown.Connection;
  r.Pc.StartTemp = shown.Start;
  r.Pc.EndTemp = shown.End;
  if (!shown.FromSwitches) {
    r.Pc.ManTemp = shown.ManTemp;
    r.Pc.Ofs2Wire = shown.Ofs2Wire;
  }

  // A code no listed row carries selects nothing; the sensor-dependent
  // controls then keep what they showed.
  {
    const QSignalBlocker block(SensorComboBox);
    SensorComboBox->setCurrentIndex(-1);
    SensorComboBox->setCurrentIndex(sensorList_.ItemForCode(shown.SensorCode));
  }
  onSensorChanged();
  EditOfs2Wire->setText(Kr71100ExtraRowText(r.Pc.Ofs2Wire, QLocale()));
  ColourRefused(EditOfs2Wire, false);

  {
    const QSignalBlocker a(AusgangComboBox), k(KennlinieComboBox);
    AusgangComboBox->setCurrentIndex(Kr71100OutputItem(shown.Output, AusgangComboBox->count()));
    KennlinieComboBox->setCurrentIndex(shown.Kennlinie);
  }
  if (shown.FromSwitches) {
    for (QDoubleSpinBox* s : {OutAnfangFloatSpinEdit, OutEndFloatSpinEdit}) {
      const QSignalBlocker block(s);
      s->setMaximum(20);
    }
  } else {
    r.OutBegin = shown.OutBegin;
    r.OutEnd = shown.OutEnd;
  }
  onOutputChanged();  // rebuilds the error list for the output shown
  {
    const QSignalBlocker f(FehlerComboBox);
    FehlerComboBox->setCurrentIndex(Kr71100ErrorItem(shown.Fehler, FehlerComboBox->count()));
  }
  // Codes beyond the lists are kept as the items show them.
  r.Pc.Kennlinie = static_cast<uint8_t>(KennlinieComboBox->currentIndex());
  r.Pc.Fehler = static_cast<uint8_t>(std::max(0, FehlerComboBox->currentIndex()));
  UpdateViews();

  Program().FileModified = fileModified;
  Program().DeviceModified = deviceModified;
  UpdateCaption();
}

// --- Views ----------------------------------------------------------------------------------

TKr71100Controls TKR71100Form::Controls() const {
  TKr71100Controls c;
  c.Sensor = SelectedSensor();
  c.ConnectionIndex = std::max(0, KompensationComboBox->currentIndex());
  c.ShownStart = float(AnfangFloatSpinEdit->value());
  c.ShownEnd = float(EndFloatSpinEdit->value());
  c.TempUnit = Program().TempUnit;
  c.Output = NormalisedOutput();
  c.Kennlinie = std::max(0, KennlinieComboBox->currentIndex());
  c.Fehler = std::max(0, FehlerComboBox->currentIndex());
  c.OutBegin = float(OutAnfangFloatSpinEdit->value());
  c.OutEnd = float(OutEndFloatSpinEdit->value());
  c.CharInput = Record().CharInput;
  return c;
}

uint32_t TKR71100Form::ComputeDipWord() const {
  return ComputeKr71100Views(Controls(), QLocale(), palette().color(QPalette::Window)).DipWord;
}

void TKR71100Form::UpdateViews() {
  views_ = ComputeKr71100Views(Controls(), QLocale(), palette().color(QPalette::Window));
  ShowViews(views_);
}

// --- Start-up ---------------------------------------------------------------------------

void TKR71100Form::StartupSelect() {
  SensorComboBox->setCurrentIndex(0);
  onSensorChanged();
}

void TKR71100Form::PresetDefaultRange() {
  const TKr71100Sensor* sensor = SelectedSensor();
  if (!sensor) return;
  ShowRange(*sensor, 0.0f, 100.0f);
}
