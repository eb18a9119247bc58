#include "Kr713x0Form.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "ComboItemHint.h"
#include "DatasetFile.h"
#include "DeviceStamp.h"
#include "FrameStrings.h"
#include "Kr713x0Strings.h"
#include "DipSwitches.h"
#include "Help.h"
#include "Kr713x0RangeLists.h"
#include "Kr713x0Transfer.h"
#include "Messages.h"
#include "ProgramState.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "ResourceUnit.h"
#include "TextFit.h"

TKr713x0Form::TKr713x0Form(TKr713x0Model model, TDeviceSession& session,
                           IWindowServices& services, QWidget* parent)
    : TDeviceForm(Kr713x0Info(model).DeviceRow, session, services, parent), info_(Kr713x0Info(model)), steps_(info_) {
  setObjectName(QStringLiteral("T%1Form").arg(QString::fromLatin1(info_.UnitName).toUpper()));
  CreateControls();
  SetHelpKeywords();
  FormCreate();
}

TKr713x0Form::~TKr713x0Form() = default;

// --- Layout ----------------------------------------------------------------

void TKr713x0Form::CreateControls() {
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

  Label1->setGeometry(20, 16, 350, 23);
  QFont title("Arial");
  title.setPixelSize(19);
  Label1->setFont(title);
  Label1->setText(QString::fromUtf8(info_.FormTitle));
  MessstelleLabel->move(460, 20);
  MessstelleLabel->adjustSize();
  EditMessStelle->setGeometry(581, 17, 164, 23);

  Label2 = label("Label2", "Sensortyp", 20, 68);
  SensorComboBox = combo(new TDropDownComboBox(Client), "SensorComboBox", 120, 64, 260);
  Label3 = label(
      "Label3",
      info_.ConnectionLabelKey == QLatin1String("rskompensation") ? "Kompensation" : "Anschluss",
      20, 104);
  KompensationComboBox = combo(new QComboBox(Client), "KompensationComboBox", 120, 100, 260);

  Label4 = label("Label4", "Messbereich", 20, 144);
  StartTempComboBox = combo(new QComboBox(Client), "StartTempComboBox", 120, 140, 92);
  Label139 = label("Label139", "°C", 220, 144);
  const int bisX = info_.Model == TKr713x0Model::Kr71300 ? 264 : 268;
  Label137 = label("Label137", "bis", bisX, 144);
  EndTempComboBox = combo(new QComboBox(Client), "EndTempComboBox", 288, 140, 92);
  Label138 = label("Label138", "°C", 384, 144);

  SpanError = label("SpanError", "min. Spanne = 50 °C !", 180, 220);
  QFont bold = SpanError->font();
  bold.setBold(true);
  SpanError->setFont(bold);
  SpanError->setStyleSheet("color: red");
  SpanError->hide();

  Image1 = image("Image1", 44, 242, 125, 140);
  Image1Overlay = image("Image1Overlay", 51, 226, 98, 164);
  // The highlight lies over the block but leaves the mouse to it.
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

  AusgangRadioGroup = radio("AusgangRadioGroup", " Ausgang ", 444, 60, 164, 157);
  QStringList outputs;
  for (const char* o : kKr713x0Outputs) outputs << QString::fromLatin1(o);
  AusgangRadioGroup->SetItems(outputs);
  AusgangRadioGroup->SetItemIndex(0);
  FehlerRadioGroup = radio("FehlerRadioGroup", " bei Fehler ", 620, 60, 125, 76);
  FehlerRadioGroup->SetItems({"22 mA", "  0 mA"});
  FehlerRadioGroup->SetItemIndex(0);
  KennlinieRadioGroup = radio("KennlinieRadioGroup", " Kennlinie ", 620, 141, 125, 76);
  KennlinieRadioGroup->SetItems({"steigend", "fallend"});
  KennlinieRadioGroup->SetItemIndex(0);

  DiagrammImage = image("DiagrammImage", 448, 228, 301, 173);
  ValueLabel = image("ValueLabel", 448, 374, 303, 16);
  ValueLabel->setAlignment(Qt::AlignCenter);
  Label5 = label("Label5", "S1", 460, 440);
  ImageDipS1 = image("ImageDipS1", 476, 416, 116, 40);
  Label6 = label("Label6", "S2", 604, 440);
  ImageDipS2 = image("ImageDipS2", 620, 416, 116, 40);

  Image1->setMouseTracking(true);
  Image1->installEventFilter(this);
  DiagrammImage->setMouseTracking(true);
  DiagrammImage->installEventFilter(this);

  // User actions only (activated / Click); the code runs the handlers itself
  // where a change must follow.
  connect(SensorComboBox, &QComboBox::activated, this, [this] { onSensorChanged(); });
  connect(KompensationComboBox, &QComboBox::activated, this,
          [this] { onConnectionChanged(); });
  connect(StartTempComboBox, &QComboBox::activated, this,
          [this] { onRangeChanged(StartTempComboBox); });
  connect(EndTempComboBox, &QComboBox::activated, this,
          [this] { onRangeChanged(EndTempComboBox); });
  connect(AusgangRadioGroup, &TRadioGroup::Click, this, &TKr713x0Form::onOutputChanged);
  connect(KennlinieRadioGroup, &TRadioGroup::Click, this, &TKr713x0Form::onCharacteristicChanged);
  connect(FehlerRadioGroup, &TRadioGroup::Click, this, &TKr713x0Form::onErrorBehaviourChanged);
}

void TKr713x0Form::SetHelpKeywords() {
  const QString prefix = "HTML/" + HelpFolder() + "/";
  auto help = [&](std::initializer_list<QWidget*> widgets, const char* topic) {
    for (QWidget* w : widgets) SetHelpKeyword(w, prefix + topic + ".html");
  };
  help({DiagrammImage, ValueLabel}, "transfer-function");
  help({AusgangRadioGroup}, "output");
  help({LoadButton}, "file-open");
  help({GetButton}, "load-from-device");
  help({PutButton}, "save-into-device");
  help({SaveButton}, "file-save");
  help({Image1, Image1Overlay, ImageAnschaltung}, "terminal-ports");
  help({FehlerRadioGroup}, "output-on-error");
  help({KennlinieRadioGroup}, "characteristic");
  help({EditMessStelle, MessstelleLabel}, "point-of-measurement");
  help({SensorComboBox, Label2, Label1}, "sensortype");
  help({KompensationComboBox, Label3}, "compensation");
  help({ImageDipS1, ImageDipS2, Label5, Label6}, "dip-switches");
  // The range pages are shared by the whole family.
  for (QWidget* w : {static_cast<QWidget*>(StartTempComboBox), static_cast<QWidget*>(Label4),
                     static_cast<QWidget*>(Label139), static_cast<QWidget*>(SpanError)})
    SetHelpKeyword(w, "HTML/kr71300/begin-of-measuring-range.html");
  for (QWidget* w : {static_cast<QWidget*>(EndTempComboBox), static_cast<QWidget*>(Label137),
                     static_cast<QWidget*>(Label138)})
    SetHelpKeyword(w, "HTML/kr71300/end-of-measuring-range.html");
  for (int i = 0; i < AusgangRadioGroup->Count(); ++i)
    SetHelpKeyword(AusgangRadioGroup->Button(i), prefix + "output.html");
}

bool TKr713x0Form::eventFilter(QObject* watched, QEvent* event) {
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

ResourceUnit& TKr713x0Form::Strings() const { return Kr713x0Strings(); }
QString TKr713x0Form::Text(const char* key) const { return Kr713x0Strings()[key]; }

void TKr713x0Form::SetRecordDefaults() { SetKr713x0Defaults(Record(), info_.CodeHi); }

const TSensorEntry* TKr713x0Form::SelectedSensor() const {
  const int i = SensorComboBox->currentIndex();
  return i >= 0 && i < static_cast<int>(info_.Sensors.size()) ? &info_.Sensors[i] : nullptr;
}

QString TKr713x0Form::SensorHint(int index) const {
  if (index < 0 || index >= static_cast<int>(info_.Sensors.size())) return {};
  const char* hint = info_.Sensors[index].Hint;
  return hint ? QString::fromUtf8(hint) : QString();
}

// --- Texts -------------------------------------------------------------------------

void TKr713x0Form::ApplyLanguage() {
  ApplyCommonTexts();
  Label2->setText(Text("rssensortyp"));
  Label4->setText(Text("rsmessbereich"));
  Label137->setText(Text("rsbis"));
  Label3->setText(Text("rskompensation"));
  // Each caption ends a few pixels before the control it names.
  FitLabel(Label2, SensorComboBox->x() - Label2->x() - 4);
  FitLabel(Label3, KompensationComboBox->x() - Label3->x() - 4);
  FitLabel(Label4, StartTempComboBox->x() - Label4->x() - 4);
  FitLabel(Label137, EndTempComboBox->x() - Label137->x() - 2);
  AusgangRadioGroup->setTitle(" " + Text("rsausgang") + " ");
  KennlinieRadioGroup->setTitle(" " + Text("rskennlinie") + " ");
  KennlinieRadioGroup->SetItems({Text("rssteigend"), Text("rsfallend")});
  FehlerRadioGroup->setTitle(" " + Text("rsbeifehler") + " ");

  const int selected = SensorComboBox->currentIndex();
  SensorComboBox->clear();
  for (const TSensorEntry& s : info_.Sensors) SensorComboBox->addItem(s.Name(Program().Language));
  SensorComboBox->setCurrentIndex(selected);

  onSensorChanged();
  LoadTerminalPictures();
}

// --- Sensor, ranges, connection -------------------------------------------------

void TKr713x0Form::onSensorChanged() {
  TDeviceRecord& r = Record();
  const TSensorEntry* sensor = SelectedSensor();
  if (sensor) r.Pc.SensorCode = sensor->Code;

  const int remembered = KompensationComboBox->currentIndex();
  KompensationComboBox->clear();
  for (const TConnectionItem& item : info_.Connections)
    KompensationComboBox->addItem(Text(item.Key));

  Label139->setText(TempUnitText());
  Label138->setText(TempUnitText());
  Label3->setText(Text(info_.ConnectionLabelKey));
  Label3->adjustSize();
  if (sensor) {
    SpanError->setText(Text("rsminspanne50c") + " = " +
                       QString::number(ToDisplaySpan(sensor->MinSpan)) + " " + TempUnitText() +
                       " !");
    SpanError->adjustSize();
  }

  const TConnectionRestore restore = RestoreConnection(info_, remembered);
  KompensationComboBox->setCurrentIndex(restore.Index);
  if (restore.SetCode) r.Pc.Connection = restore.Code;

  if (sensor) BuildRangeLists();

  Program().FileModified = true;
  Program().DeviceModified = true;
  r.DipWord = ComputeDipWord();
  UpdateCaption();
  UpdateViews();
}

void TKr713x0Form::BuildRangeLists() {
  const TSensorEntry* sensor = SelectedSensor();
  if (!sensor) return;
  TDeviceRecord& r = Record();
  const TRangeSelection sel =
      ::BuildRangeLists(info_, *sensor, Program().TempUnit, r.Pc.StartTemp, r.Pc.EndTemp);
  StartTempComboBox->clear();
  StartTempComboBox->addItems(sel.Start.Texts);
  StartListTag = sel.Start.Tag;
  StartTempComboBox->setCurrentIndex(sel.StartIndex);
  EndTempComboBox->clear();
  EndTempComboBox->addItems(sel.End.Texts);
  EndListTag = sel.End.Tag;
  EndTempComboBox->setCurrentIndex(sel.EndIndex);
  r.Pc.StartTemp = sel.StartTemp;
  r.Pc.EndTemp = sel.EndTemp;
}

void TKr713x0Form::SelectStoredRange(QComboBox* list, int listTag, float& stored,
                                     bool lastIfMissing) {
  if (list->count() == 0) return;
  int index = list->findText(DisplayTempText(stored, listTag));
  if (index < 0) {
    index = lastIfMissing ? list->count() - 1 : 0;
    stored = FromDisplayTempF(list->itemText(index).toFloat(), listTag);
  }
  list->setCurrentIndex(index);
}

void TKr713x0Form::onRangeChanged(QComboBox* sender) {
  TDeviceRecord& r = Record();
  // Only the list the user changed takes its value; the other keeps the
  // stored one even if its entry shows a rounded value.
  if (sender == StartTempComboBox && StartTempComboBox->currentIndex() >= 0)
    r.Pc.StartTemp = FromDisplayTempF(StartTempComboBox->currentText().toFloat(), StartListTag);
  if (sender == EndTempComboBox && EndTempComboBox->currentIndex() >= 0)
    r.Pc.EndTemp = FromDisplayTempF(EndTempComboBox->currentText().toFloat(), EndListTag);
  MarkModified();
}

void TKr713x0Form::onConnectionChanged() {
  Record().Pc.Connection =
      ConnectionCodeForIndex(info_, KompensationComboBox->currentIndex());
  UpdateViews();
}

// --- Output, characteristic, error -------------------------------------------------

void TKr713x0Form::onOutputChanged() {
  const int output = Kr713x0OutputIndex(AusgangRadioGroup->ItemIndex());
  Record().Pc.Ausgang = static_cast<uint8_t>(output);
  const auto& items = kKr713x0ErrorItems[output];
  FehlerRadioGroup->SetItems({QString::fromLatin1(items[0]), QString::fromLatin1(items[1])});
  MarkModified();
}

void TKr713x0Form::onCharacteristicChanged() {
  Record().Pc.Kennlinie = static_cast<uint8_t>(std::max(0, KennlinieRadioGroup->ItemIndex()));
  MarkModified();
}

void TKr713x0Form::onErrorBehaviourChanged() {
  Record().Pc.Fehler = static_cast<uint8_t>(std::max(0, FehlerRadioGroup->ItemIndex()));
  MarkModified();
}

void TKr713x0Form::MarkModified() {
  Program().FileModified = true;
  Program().DeviceModified = true;
  UpdateCaption();
  UpdateViews();
}

// --- Showing the record -----------------------------------------------------------------

void TKr713x0Form::ShowRecord() {
  const bool fileModified = Program().FileModified;
  const bool deviceModified = Program().DeviceModified;
  TDeviceRecord& r = Record();

  EditMessStelle->setText(FixedTextToString(r.Messstelle).trimmed());
  // A device running on its DIP switches shows that set. It becomes the set
  // the window edits, saves and writes, so what is shown is what is kept.
  if (r.Mode == 0) {
    r.Pc.SensorCode = r.DipSet.SensorCode;
    r.Pc.Connection = r.DipSet.Connection;
    r.Pc.StartTemp = r.DipSet.StartTemp;
    r.Pc.EndTemp = r.DipSet.EndTemp;
    r.Pc.Kennlinie = r.DipSet.Kennlinie;
    r.Pc.Ausgang = r.DipSet.Ausgang;
    r.Pc.Fehler = r.DipSet.Fehler;
  }
  const TParamSet set = r.Pc;

  SensorComboBox->setCurrentIndex(SensorIndexForCode(info_, set.SensorCode));
  onSensorChanged();
  KompensationComboBox->setCurrentIndex(ConnectionIndexForCode(info_, set.Connection));
  // The stored code follows the entry shown (the sensor change stored the
  // entry selected before).
  onConnectionChanged();

  // The sensor change has rebuilt the range lists from the record and moved a
  // value the lists lack to the first start or the last end entry. Select
  // from the record as it is now, so the lists, the diagram and the DIP
  // pictures show exactly the range a save or a device write sends.
  SelectStoredRange(StartTempComboBox, StartListTag, r.Pc.StartTemp, false);
  SelectStoredRange(EndTempComboBox, EndListTag, r.Pc.EndTemp, true);

  AusgangRadioGroup->SetItemIndex(Kr713x0OutputIndex(set.Ausgang & 0x0F));
  KennlinieRadioGroup->SetItemIndex(set.Kennlinie & 1);
  FehlerRadioGroup->SetItemIndex(set.Fehler & 1);
  // Values outside the codes (a file or device holding other bits) are kept
  // as the items show them, so a save or a write sends what is on screen.
  r.Pc.Ausgang = static_cast<uint8_t>(AusgangRadioGroup->ItemIndex());
  r.Pc.Kennlinie = static_cast<uint8_t>(KennlinieRadioGroup->ItemIndex());
  r.Pc.Fehler = static_cast<uint8_t>(FehlerRadioGroup->ItemIndex());
  UpdateViews();

  Program().FileModified = fileModified;
  Program().DeviceModified = deviceModified;
  UpdateCaption();
}

// --- Views ----------------------------------------------------------------------------------

void TKr713x0Form::CheckSpan() {
  const TSensorEntry* sensor = SelectedSensor();
  const TDeviceRecord& r = Record();
  // A width exactly equal to the minimum span is accepted.
  const bool tooNarrow = sensor && sensor->MinSpan > r.Pc.EndTemp - r.Pc.StartTemp;
  SpanError->setVisible(tooNarrow);
  for (QPushButton* b : {PutButton, SaveButton}) b->setEnabled(!tooNarrow);
  for (QAction* a : {MenuDeviceLoad, MenuDeviceSave}) a->setEnabled(!tooNarrow);
}

void TKr713x0Form::UpdateViews() {
  CheckSpan();
  UpdateConnectionPicture();
  UpdateDiagram();
  UpdateDipPictures();
}

uint32_t TKr713x0Form::ComputeDipWord() const {
  TKrDipSelection s;
  s.Model = static_cast<TKrModel>(info_.RangeColumn);
  const TSensorEntry* sensor = SelectedSensor();
  s.SensorDip = sensor ? sensor->Dip : -1;
  s.ConnectionIndex = KompensationComboBox->currentIndex();
  s.StartText = StartTempComboBox->currentText();
  s.StartTag = StartListTag;
  s.EndText = EndTempComboBox->currentText();
  s.EndTag = EndListTag;
  s.Output = std::max(0, AusgangRadioGroup->ItemIndex());
  s.Kennlinie = std::max(0, KennlinieRadioGroup->ItemIndex());
  s.Fehler = std::max(0, FehlerRadioGroup->ItemIndex());
  return ::ComputeDipWord(s);
}

// --- Start-up ---------------------------------------------------------------------------

void TKr713x0Form::StartupSelect() {
  SensorComboBox->setCurrentIndex(0);
  KompensationComboBox->setCurrentIndex(0);
  onSensorChanged();
}

void TKr713x0Form::PresetDefaultRange() {
  const int unit = Program().TempUnit;
  auto preset = [unit](QComboBox* list, int& tag, float celsius) {
    int i = list->findText(DisplayTempText(celsius, unit));
    if (i < 0 && list->count() > 0) i = 0;
    list->setCurrentIndex(i);
    tag = unit;
  };
  preset(StartTempComboBox, StartListTag, 0.0f);
  preset(EndTempComboBox, EndListTag, 100.0f);
  TDeviceRecord& r = Record();
  if (StartTempComboBox->currentIndex() >= 0)
    r.Pc.StartTemp = FromDisplayTempF(StartTempComboBox->currentText().toFloat(), unit);
  if (EndTempComboBox->currentIndex() >= 0)
    r.Pc.EndTemp = FromDisplayTempF(EndTempComboBox->currentText().toFloat(), unit);
}

// --- Dataset file ---------------------------------------------------------------------------

TDeviceForm::TDatasetCodec TKr713x0Form::DatasetCodec() const {
  return {kKr713x0PayloadSize, EncodeKr713x0Payload, ApplyKr713x0Payload};
}

