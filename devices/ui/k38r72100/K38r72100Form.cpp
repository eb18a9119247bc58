#include "K38r72100Form.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "ComboItemHint.h"
#include "DatasetFile.h"
#include "FrameStrings.h"
#include "Help.h"
#include "K38r72100Strings.h"
#include "ProgramState.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "ResourceUnit.h"
#include "TextFit.h"

TK38R72100Form::TK38R72100Form(TDeviceSession& session, IWindowServices& services,
                               QWidget* parent)
    : TDeviceForm(kRowK38R72100, session, services, parent) {
  setObjectName(QStringLiteral("TK38R72100Form"));
  CreateControls();
  SetHelpKeywords();
  FormCreate();
}

TK38R72100Form::~TK38R72100Form() = default;

// --- Layout ----------------------------------------------------------------

void TK38R72100Form::CreateControls() {
  auto label = [this](const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, Client);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  auto combo = [this](QComboBox* c, const char* name, int x, int y, int w) {
    c->setObjectName(name);
    c->setGeometry(x, y, w, 23);
    c->setMaxVisibleItems(16);
    c->setFocusPolicy(Qt::StrongFocus);
    return c;
  };
  auto spin = [this](const char* name, int x, int y) {
    auto* s = new QDoubleSpinBox(Client);
    s->setObjectName(name);
    s->setGeometry(x, y, 92, 23);
    s->setDecimals(1);
    s->setSingleStep(1.0);
    s->setKeyboardTracking(false);
    return s;
  };
  auto edit = [this](const char* name, int x, int y) {
    auto* e = new QLineEdit(QStringLiteral("0,0"), Client);
    e->setObjectName(name);
    e->setGeometry(x, y, 92, 23);
    return e;
  };
  auto image = [this](const char* name, int x, int y, int w, int h) {
    auto* l = new QLabel(Client);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
  };
  auto radio = [this](const char* name, const QString& caption, int x, int y, int w, int h) {
    auto* g = new TRadioGroup(Client);
    g->setObjectName(name);
    g->setTitle(caption);
    g->setGeometry(x, y, w, h);
    return g;
  };

  Label1->setGeometry(20, 16, 410, 23);
  QFont title("Arial");
  title.setPixelSize(19);
  Label1->setFont(title);
  Label1->setText(QStringLiteral("Universal-Messumformer K38R72100"));
  MessstelleLabel->move(460, 20);
  MessstelleLabel->adjustSize();
  EditMessStelle->setGeometry(581, 17, 164, 23);

  Label2 = label("Label2", "Sensortyp", 20, 60);
  SensorComboBox = combo(new TDropDownComboBox(Client), "SensorComboBox", 120, 56, 290);
  Label3 = label("Label3", "Anschluss", 20, 92);
  KompensationComboBox = combo(new QComboBox(Client), "KompensationComboBox", 120, 88, 290);

  Label4 = label("Label4", "Messbereich", 20, 124);
  AnfangFloatSpinEdit = spin("AnfangFloatSpinEdit", 120, 120);
  Label139 = label("Label139", "°C", 216, 124);
  Label137 = label("Label137", "bis", 262, 124);
  EndFloatSpinEdit = spin("EndFloatSpinEdit", 288, 120);
  Label138 = label("Label138", "°C", 384, 124);

  Label142 = label("Label142", "Leitungswid. 2-Leiter", 20, 156);
  EditOfs2Wire = edit("EditOfs2Wire", 180, 152);
  Label144 = label("Label144", "Ohm", 276, 156);
  Label143 = label("Label143", "Vergleichstemp. man", 20, 188);
  EditManTemp = edit("EditManTemp", 180, 184);
  Label145 = label("Label145", "°C", 276, 188);

  SpanError = label("SpanError", "min. Spanne = 50 °C !", 180, 216);
  QFont bold = SpanError->font();
  bold.setBold(true);
  SpanError->setFont(bold);
  SpanError->setStyleSheet("color: red");
  SpanError->hide();

  Image1 = image("Image1", 44, 242, 125, 140);
  Image1Overlay = image("Image1Overlay", 44, 242, 125, 140);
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

  AusgangRadioGroup = radio("AusgangRadioGroup", " Ausgang ", 444, 52, 164, 170);
  QStringList outputs;
  for (const TK38Output& o : K38Outputs()) outputs << QString::fromLatin1(o.Text);
  AusgangRadioGroup->SetItems(outputs);
  AusgangRadioGroup->SetItemIndex(0);
  FehlerRadioGroup = radio("FehlerRadioGroup", " bei Fehler ", 620, 52, 125, 76);
  FehlerRadioGroup->SetItems({"22 mA", "0 mA"});
  FehlerRadioGroup->SetItemIndex(0);
  KennlinieRadioGroup = radio("KennlinieRadioGroup", " Kennlinie ", 620, 140, 125, 76);
  KennlinieRadioGroup->SetItems({"steigend", "fallend"});
  KennlinieRadioGroup->SetItemIndex(0);

  DiagrammImage = image("DiagrammImage", 448, 240, 301, 173);
  ValueLabel = image("ValueLabel", 448, 420, 303, 16);
  ValueLabel->setAlignment(Qt::AlignCenter);

  Image1->setMouseTracking(true);
  Image1->installEventFilter(this);
  DiagrammImage->setMouseTracking(true);
  DiagrammImage->installEventFilter(this);

  // User actions only; the code runs the handlers itself where a change
  // must follow, and sets values under a signal blocker.
  connect(SensorComboBox, &QComboBox::activated, this, [this] { onSensorChanged(); });
  connect(KompensationComboBox, &QComboBox::activated, this, [this] { onConnectionChanged(); });
  connect(AnfangFloatSpinEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { onRangeStartChanged(); });
  connect(EndFloatSpinEdit, &QDoubleSpinBox::valueChanged, this, [this] { onRangeEndChanged(); });
  connect(EditOfs2Wire, &QLineEdit::textChanged, this, [this] { onLineValuesChanged(); });
  connect(EditManTemp, &QLineEdit::textChanged, this, [this] { onLineValuesChanged(); });
  connect(AusgangRadioGroup, &TRadioGroup::Click, this, &TK38R72100Form::onOutputChanged);
  connect(KennlinieRadioGroup, &TRadioGroup::Click, this,
          &TK38R72100Form::onCharacteristicChanged);
  connect(FehlerRadioGroup, &TRadioGroup::Click, this, &TK38R72100Form::onErrorBehaviourChanged);
}

void TK38R72100Form::SetHelpKeywords() {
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
  help({EditMessStelle, MessstelleLabel}, "point-of-measurement");
  help({AusgangRadioGroup}, "output");
  help({KennlinieRadioGroup}, "characteristic");
  help({FehlerRadioGroup}, "output-on-error");
  help({DiagrammImage, ValueLabel}, "transfer-function");
  help({Image1, Image1Overlay, ImageAnschaltung}, "terminal-ports");
  help({LoadButton}, "file-open");
  help({SaveButton}, "file-save");
  help({GetButton}, "load-from-device");
  help({PutButton}, "save-into-device");
  for (int i = 0; i < AusgangRadioGroup->Count(); ++i)
    SetHelpKeyword(AusgangRadioGroup->Button(i), prefix + "output.html");
}

bool TK38R72100Form::eventFilter(QObject* watched, QEvent* event) {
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

ResourceUnit& TK38R72100Form::Strings() const { return K38r72100Strings(); }
QString TK38R72100Form::Text(const char* key) const { return K38r72100Strings()[key]; }

void TK38R72100Form::SetRecordDefaults() { SetK38Defaults(Record()); }

const TK38Sensor& TK38R72100Form::SelectedSensor() const {
  const TK38Sensor* s = K38SensorAt(SensorComboBox->currentIndex());
  return s ? *s : K38Sensors()[0];
}

int TK38R72100Form::OutputItem() const {
  return std::clamp(AusgangRadioGroup->ItemIndex(), 0, kK38OutputCount - 1);
}

QString TK38R72100Form::SensorHint(int index) const {
  const TK38Sensor* s = K38SensorAt(index);
  return s && s->Hint ? QString::fromUtf8(s->Hint) : QString();
}

// --- Texts -------------------------------------------------------------------------

void TK38R72100Form::ApplyLanguage() {
  ApplyCommonTexts();
  Label2->setText(Text("rssensortyp"));
  Label4->setText(Text("rsmessbereich"));
  Label137->setText(Text("rsbis"));
  Label142->setText(Text("rsofs2wire"));
  Label143->setText(Text("rsmantemp"));
  FitLabel(Label2, SensorComboBox->x() - Label2->x() - 4);
  FitLabel(Label4, AnfangFloatSpinEdit->x() - Label4->x() - 4);
  FitLabel(Label137, EndFloatSpinEdit->x() - Label137->x() - 2);
  FitLabel(Label142, EditOfs2Wire->x() - Label142->x() - 4);
  FitLabel(Label143, EditManTemp->x() - Label143->x() - 4);
  AusgangRadioGroup->setTitle(" " + Text("rsausgang") + " ");
  KennlinieRadioGroup->setTitle(" " + Text("rskennlinie") + " ");
  {
    const QSignalBlocker block(KennlinieRadioGroup);
    const int k = KennlinieRadioGroup->ItemIndex();
    KennlinieRadioGroup->SetItems({Text("rssteigend"), Text("rsfallend")});
    KennlinieRadioGroup->SetItemIndex(k);
  }
  FehlerRadioGroup->setTitle(" " + Text("rsbeifehler") + " ");

  const int selected = SensorComboBox->currentIndex();
  SensorComboBox->clear();
  for (const TK38Sensor& s : K38Sensors()) SensorComboBox->addItem(s.Name(Program().Language));
  SensorComboBox->setCurrentIndex(selected >= 0 && selected < kK38SensorCount ? selected : 0);
  // A language switch is no edit: the flags stay as they were.
  const bool fileModified = Program().FileModified;
  const bool deviceModified = Program().DeviceModified;
  onSensorChanged();
  Program().FileModified = fileModified;
  Program().DeviceModified = deviceModified;
  UpdateCaption();
}

// --- Sensor, ranges, connection -------------------------------------------------

void TK38R72100Form::SetSpinValue(QDoubleSpinBox* edit, double value) {
  const QSignalBlocker block(edit);
  edit->setValue(value);
}

void TK38R72100Form::onSensorChanged() {
  TDeviceRecord& r = Record();
  if (SensorComboBox->currentIndex() < 0) SensorComboBox->setCurrentIndex(0);
  const TK38Sensor& sensor = SelectedSensor();
  r.Pc.SensorCode = sensor.Code;

  // The item shown before the rebuild, taken over when the new list has it
  // (a thermocouple's "Manuell" has no place among three wirings).
  const int remembered = KompensationComboBox->currentIndex();
  KompensationComboBox->clear();
  for (const QString& key : K38ConnectionKeys(sensor.Class))
    KompensationComboBox->addItem(Text(key.toLatin1().constData()));
  const bool thermocouple = sensor.Class == TK38Class::Thermocouple;
  Label3->setText(Text(thermocouple ? "rskompensation" : "rsanschluss"));
  FitLabel(Label3, KompensationComboBox->x() - Label3->x() - 4);

  const QString unit = K38RangeUnit(sensor);
  Label139->setText(unit);
  Label138->setText(unit);
  Label139->adjustSize();
  Label138->adjustSize();
  SpanError->setText(Text("rsminspanne50c") + " = " + QString::number(sensor.Span) + " " + unit +
                     " !");
  SpanError->adjustSize();

  const int item =
      remembered >= 0 && remembered < KompensationComboBox->count() ? remembered : 0;
  KompensationComboBox->setCurrentIndex(item);
  r.Pc.Connection = K38ConnectionCode(sensor.Class, item);

  // The spin edits clamp the record's range into the sensor's limits; the
  // clamped values are what is kept, so a save sends what is shown.
  const TK38Limits limits = K38RangeLimits(sensor);
  for (QDoubleSpinBox* e : {AnfangFloatSpinEdit, EndFloatSpinEdit}) {
    const QSignalBlocker block(e);
    e->setRange(e == AnfangFloatSpinEdit ? limits.StartMin : limits.EndMin,
                e == AnfangFloatSpinEdit ? limits.StartMax : limits.EndMax);
  }
  SetSpinValue(AnfangFloatSpinEdit, r.Pc.StartTemp);
  SetSpinValue(EndFloatSpinEdit, r.Pc.EndTemp);
  r.Pc.StartTemp = static_cast<float>(AnfangFloatSpinEdit->value());
  r.Pc.EndTemp = static_cast<float>(EndFloatSpinEdit->value());

  MarkModified();
}

void TK38R72100Form::onConnectionChanged() {
  Record().Pc.Connection =
      K38ConnectionCode(SelectedSensor().Class, KompensationComboBox->currentIndex());
  UpdateViews();
}

void TK38R72100Form::onRangeStartChanged() {
  Record().Pc.StartTemp = static_cast<float>(AnfangFloatSpinEdit->value());
  MarkModified();
}

void TK38R72100Form::onRangeEndChanged() {
  Record().Pc.EndTemp = static_cast<float>(EndFloatSpinEdit->value());
  MarkModified();
}

void TK38R72100Form::onLineValuesChanged() {
  // Typed in the user's notation; text that is no number counts as 0.
  auto number = [](const QLineEdit* e) {
    bool ok = false;
    const double v = QLocale().toDouble(e->text().trimmed(), &ok);
    if (ok) return static_cast<float>(v);
    const double c = QLocale::c().toDouble(e->text().trimmed(), &ok);
    return ok ? static_cast<float>(c) : 0.0f;
  };
  Record().Pc.Ofs2Wire = number(EditOfs2Wire);
  Record().Pc.ManTemp = number(EditManTemp);
}

// --- Output, characteristic, error -------------------------------------------------

void TK38R72100Form::onOutputChanged() {
  const int item = OutputItem();
  Record().Pc.Ausgang = static_cast<uint8_t>(item);
  const TK38Output& o = K38Outputs()[static_cast<size_t>(item)];
  {
    const QSignalBlocker block(FehlerRadioGroup);
    const int f = std::max(0, FehlerRadioGroup->ItemIndex());
    FehlerRadioGroup->SetItems({QString::fromLatin1(o.ErrorHigh), QString::fromLatin1(o.ErrorLow)});
    FehlerRadioGroup->SetItemIndex(f);
  }
  MarkModified();
}

void TK38R72100Form::onCharacteristicChanged() {
  Record().Pc.Kennlinie = static_cast<uint8_t>(std::max(0, KennlinieRadioGroup->ItemIndex()));
  MarkModified();
}

void TK38R72100Form::onErrorBehaviourChanged() {
  Record().Pc.Fehler = static_cast<uint8_t>(std::max(0, FehlerRadioGroup->ItemIndex()));
  MarkModified();
}

void TK38R72100Form::MarkModified() {
  Program().FileModified = true;
  Program().DeviceModified = true;
  UpdateCaption();
  UpdateViews();
}

// --- Showing the record -----------------------------------------------------------------

void TK38R72100Form::ShowRecord() {
  const bool fileModified = Program().FileModified;
  const bool deviceModified = Program().DeviceModified;
  TDeviceRecord& r = Record();
  const TParamSet set = r.Pc;

  EditMessStelle->setText(FixedTextToString(r.Messstelle).trimmed());
  // A code no row has shows the first row (Pt 100), which the record then
  // holds: the table is never indexed with it, and what is shown is sent.
  SensorComboBox->setCurrentIndex(std::max(0, K38SensorIndexForCode(set.SensorCode)));
  onSensorChanged();
  KompensationComboBox->setCurrentIndex(K38ConnectionItem(SelectedSensor().Class, set.Connection));
  onConnectionChanged();

  // The sensor change put the record's range through the spin edits: the
  // record now holds the clamped values.
  {
    const QSignalBlocker a(EditOfs2Wire), b(EditManTemp);
    EditOfs2Wire->setText(QLocale().toString(double{set.Ofs2Wire}, 'f', 1));
    EditManTemp->setText(QLocale().toString(double{set.ManTemp}, 'f', 1));
  }
  r.Pc.Ofs2Wire = set.Ofs2Wire;
  r.Pc.ManTemp = set.ManTemp;

  // Output codes 8 ... 15 have no item: the first item (0 ... 20 mA) is shown
  // and kept, as a click on it would.
  const TK38Output* output = K38OutputForCode(set.Ausgang);
  AusgangRadioGroup->SetItemIndex(output ? set.Ausgang & 0x0F : 0);
  onOutputChanged();
  KennlinieRadioGroup->SetItemIndex(set.Kennlinie & 1);
  onCharacteristicChanged();
  FehlerRadioGroup->SetItemIndex(set.Fehler & 1);
  onErrorBehaviourChanged();
  UpdateViews();

  Program().FileModified = fileModified;
  Program().DeviceModified = deviceModified;
  UpdateCaption();
}

// --- Views ----------------------------------------------------------------------------------

void TK38R72100Form::CheckSpan() {
  const bool valid =
      K38SpanValid(SelectedSensor(), AnfangFloatSpinEdit->value(), EndFloatSpinEdit->value());
  SpanError->setVisible(!valid);
  const QString style =
      valid ? QString() : QStringLiteral("QDoubleSpinBox { background-color: rgb(255, 188, 193); }");
  AnfangFloatSpinEdit->setStyleSheet(style);
  EndFloatSpinEdit->setStyleSheet(style);
  for (QPushButton* b : {PutButton, SaveButton}) b->setEnabled(valid);
  for (QAction* a : {MenuDeviceLoad, MenuDeviceSave}) a->setEnabled(valid);
}

void TK38R72100Form::UpdateViews() {
  CheckSpan();
  UpdateConnectionPicture();
  UpdateDiagram();
}

// --- Start-up ---------------------------------------------------------------------------

void TK38R72100Form::StartupSelect() {
  SensorComboBox->setCurrentIndex(0);
  KompensationComboBox->setCurrentIndex(0);
  onSensorChanged();
}

void TK38R72100Form::PresetDefaultRange() {
  SetSpinValue(AnfangFloatSpinEdit, 0.0);
  SetSpinValue(EndFloatSpinEdit, 100.0);
  Record().Pc.StartTemp = static_cast<float>(AnfangFloatSpinEdit->value());
  Record().Pc.EndTemp = static_cast<float>(EndFloatSpinEdit->value());
}

// --- Dataset file ---------------------------------------------------------------------------

TDeviceForm::TDatasetCodec TK38R72100Form::DatasetCodec() const {
  return {kK38PayloadSize, EncodeK38Payload, ApplyK38Payload};
}
