#include "K38r71400Form.h"

#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "DialogForm.h"
#include "Help.h"
#include "K38r71400Record.h"
#include "K38r71400Strings.h"
#include "PopupForm.h"
#include "ProgramState.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "TextFit.h"
#include "WindowServices.h"

namespace {
// Background of both range lists while the span is too narrow.
const QString kSpanErrorStyle = QStringLiteral("QComboBox { background-color: rgb(255, 188, 193); }");

QStringList Translated(const ResourceUnit& unit, std::span<const char* const> keys) {
  QStringList texts;
  for (const char* k : keys) texts << unit[k];
  return texts;
}
}  // namespace

TK38R71400Form::TK38R71400Form(TDeviceSession& session, IWindowServices& services,
                               QWidget* parent)
    : TDeviceForm(kRowK38R71400, session, services, parent) {
  setObjectName(QStringLiteral("TK38R71400Form"));
  CreateControls();
  SetHelpKeywords();
  FormCreate();
}

TK38R71400Form::~TK38R71400Form() = default;

// --- Layout ------------------------------------------------------------------

void TK38R71400Form::CreateControls() {
  auto label = [](QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  auto image = [this](const char* name, int x, int y, int w, int h) {
    auto* l = new QLabel(Client);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
  };
  auto radio = [this](const char* name, const QString& caption, int x, int y, int w, int h,
                      const QStringList& items) {
    auto* g = new TRadioGroup(Client);
    g->setObjectName(name);
    g->setTitle(caption);
    g->setGeometry(x, y, w, h);
    g->SetItems(items);
    g->SetItemIndex(0);  // every group starts with its first item
    return g;
  };
  auto combo = [](QWidget* parent, const char* name, int x, int y, int w) {
    auto* c = new QComboBox(parent);  // pick-only: the lists are fixed
    c->setObjectName(name);
    c->setGeometry(x, y, w, 23);
    c->setMaxVisibleItems(16);
    c->setFocusPolicy(Qt::StrongFocus);
    return c;
  };

  Label1->setGeometry(20, 16, 400, 23);
  QFont title("Arial");
  title.setPixelSize(19);
  Label1->setFont(title);
  MessstelleLabel->move(460, 20);
  MessstelleLabel->adjustSize();
  EditMessStelle->setGeometry(581, 17, 164, 23);

  const ResourceUnit& t = K38r71400Strings();
  SensorRadioGroup = radio("SensorRadioGroup", " Sensor ", 20, 52, 110, 150,
                           Translated(t, kK38SensorKeys));
  KompensationRadioGroup = radio("KompensationRadioGroup", " Kompensation ", 138, 52, 112, 100,
                                 Translated(t, kK38WireKeys));

  MessbereichGroupBox = new QGroupBox(" Temperatur-Messbereich ", Client);
  MessbereichGroupBox->setObjectName("MessbereichGroupBox");
  MessbereichGroupBox->setGeometry(258, 52, 164, 150);
  // A caption too long for one line goes onto two, centred on its row: the
  // rows leave room for that below the group's title.
  Label2 = label(MessbereichGroupBox, "Label2", "Messbereichsanfang", 10, 27);
  StartTempComboBox = combo(MessbereichGroupBox, "StartTempComboBox", 10, 50, 100);
  Label3 = label(MessbereichGroupBox, "Label3", "Messbereichsende", 10, 82);
  EndTempComboBox = combo(MessbereichGroupBox, "EndTempComboBox", 10, 105, 100);
  SpanError = label(MessbereichGroupBox, "SpanError", "min. Spanne = 50 K !", 10, 131);
  QFont bold = SpanError->font();
  bold.setBold(true);
  SpanError->setFont(bold);
  SpanError->setStyleSheet("color: red");
  SpanError->hide();

  Image1 = image("Image1", 44, 242, 125, 140);
  Image1Overlay = image("Image1Overlay", 44, 242, 125, 140);
  // The numbers lie over the block but leave the mouse to it.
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

  QStringList outputs;
  for (const char* o : kK38Outputs) outputs << QString::fromLatin1(o);
  AusgangRadioGroup = radio("AusgangRadioGroup", " Ausgang ", 444, 52, 150, 120, outputs);
  KennlinieRadioGroup = radio("KennlinieRadioGroup", " Kennlinie ", 604, 52, 141, 60,
                              {t["rssteigend"], t["rsfallend"]});
  FehlerRadioGroup = radio("FehlerRadioGroup", " bei Fehler ", 604, 116, 141, 60,
                           {QString::fromLatin1(kK38ErrorItems[0][0]),
                            QString::fromLatin1(kK38ErrorItems[0][1])});

  DiagrammImage = image("DiagrammImage", 448, 228, 301, 173);
  ValueLabel = image("ValueLabel", 448, 374, 303, 16);
  ValueLabel->setAlignment(Qt::AlignCenter);
  Label5 = label(Client, "Label5", "S1", 460, 440);
  ImageDipS1 = image("ImageDipS1", 476, 416, 116, 40);
  Label6 = label(Client, "Label6", "S2", 604, 440);
  ImageDipS2 = image("ImageDipS2", 620, 416, 116, 40);

  Image1->setMouseTracking(true);
  Image1->installEventFilter(this);
  DiagrammImage->setMouseTracking(true);
  DiagrammImage->installEventFilter(this);

  // User actions only for the lists (activated); the radio groups report
  // every change of their item, also one made by the code, as the window's
  // word must follow whatever the controls show.
  connect(SensorRadioGroup, &TRadioGroup::Click, this, &TK38R71400Form::onSensorChanged);
  connect(KompensationRadioGroup, &TRadioGroup::Click, this, &TK38R71400Form::onChoiceChanged);
  connect(StartTempComboBox, &QComboBox::activated, this, [this] { onChoiceChanged(); });
  connect(EndTempComboBox, &QComboBox::activated, this, [this] { onChoiceChanged(); });
  connect(AusgangRadioGroup, &TRadioGroup::Click, this, &TK38R71400Form::onOutputChanged);
  connect(KennlinieRadioGroup, &TRadioGroup::Click, this, &TK38R71400Form::onChoiceChanged);
  connect(FehlerRadioGroup, &TRadioGroup::Click, this, &TK38R71400Form::onChoiceChanged);
}

void TK38R71400Form::SetHelpKeywords() {
  const QString prefix = "HTML/" + HelpFolder() + "/";
  auto help = [&](std::initializer_list<QWidget*> widgets, const char* topic) {
    for (QWidget* w : widgets) SetHelpKeyword(w, prefix + topic + ".html");
  };
  help({EditMessStelle, MessstelleLabel}, "point-of-measurement");
  help({SensorRadioGroup, Label1}, "sensortype");
  help({KompensationRadioGroup}, "compensation");
  help({MessbereichGroupBox, SpanError}, "temperature-range");
  help({StartTempComboBox, Label2}, "begin-of-measuring-range");
  help({EndTempComboBox, Label3}, "end-of-measuring-range");
  help({AusgangRadioGroup}, "output");
  help({KennlinieRadioGroup}, "characteristic");
  help({FehlerRadioGroup}, "output-on-error");
  help({DiagrammImage, ValueLabel}, "transfer-function");
  help({ImageDipS1, ImageDipS2, Label5, Label6}, "dip-switches");
  help({Image1, Image1Overlay, ImageAnschaltung}, "terminal-ports");
  help({LoadButton}, "file-open");
  help({SaveButton}, "file-save");
  help({GetButton}, "load-from-device");
  help({PutButton}, "save-into-device");
  // The buttons of a group answer with the group's page.
  for (TRadioGroup* g : {SensorRadioGroup, KompensationRadioGroup, AusgangRadioGroup,
                         KennlinieRadioGroup, FehlerRadioGroup})
    for (int i = 0; i < g->Count(); ++i) SetHelpKeyword(g->Button(i), HelpKeyword(g));
}

bool TK38R71400Form::eventFilter(QObject* watched, QEvent* event) {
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

// --- Model identity -------------------------------------------------------------

ResourceUnit& TK38R71400Form::Strings() const { return K38r71400Strings(); }
QString TK38R71400Form::Text(const char* key) const { return K38r71400Strings()[key]; }

void TK38R71400Form::SetRecordDefaults() { SetK38r71400Defaults(Record()); }

TDeviceForm::TDatasetCodec TK38R71400Form::DatasetCodec() const {
  return {kK38r71400PayloadSize, EncodeK38r71400Payload, ApplyK38r71400Payload};
}

// --- Texts ----------------------------------------------------------------------

void TK38R71400Form::ApplyLanguage() {
  ApplyCommonTexts();
  SensorRadioGroup->setTitle(" " + Text("rssensor") + " ");
  KompensationRadioGroup->setTitle(" " + Text("rskompensation") + " ");
  MessbereichGroupBox->setTitle(" " + Text("rstemperaturmessbereich") + " ");
  AusgangRadioGroup->setTitle(" " + Text("rsausgang") + " ");
  KennlinieRadioGroup->setTitle(" " + Text("rskennlinie") + " ");
  FehlerRadioGroup->setTitle(" " + Text("rsbeifehler") + " ");
  SensorRadioGroup->SetItems(Translated(K38r71400Strings(), kK38SensorKeys));
  KennlinieRadioGroup->SetItems({Text("rssteigend"), Text("rsfallend")});
  Label2->setText(Text("rsmessbereichsanfang"));
  Label3->setText(Text("rsmessbereichsende"));
  const int room = MessbereichGroupBox->width() - Label2->x() - 4;
  FitLabel(Label2, room);
  FitLabel(Label3, room);
  SpanError->setText(Text("rsminspanne50c"));
  SpanError->adjustSize();
  // The compensation items follow the language through the sensor change.
  onSensorChanged();
}

// --- Handlers -------------------------------------------------------------------

void TK38R71400Form::onSensorChanged() {
  // The compensation keeps its index; only the meaning of the items changes.
  KompensationRadioGroup->SetItems(
      Translated(K38r71400Strings(), K38CompensationKeys(SensorRadioGroup->ItemIndex())));
  FillRangeLists();
  StoreWord();
}

void TK38R71400Form::onChoiceChanged() { StoreWord(); }

void TK38R71400Form::onOutputChanged() {
  const int output = std::clamp(AusgangRadioGroup->ItemIndex(), 0, 3);
  FehlerRadioGroup->SetItems({QString::fromLatin1(kK38ErrorItems[output][0]),
                              QString::fromLatin1(kK38ErrorItems[output][1])});
  StoreWord();
}

void TK38R71400Form::StoreWord() {
  Program().FileModified = true;
  Program().DeviceModified = true;
  Record().DipWord = ComputeConfigWord();
  UpdateCaption();
  UpdateViews();
}

void TK38R71400Form::FillRangeLists() {
  const int sensor = SensorRadioGroup->ItemIndex();
  auto fill = [](QComboBox* box, const std::vector<TK38RangeEntry>& list) {
    const QString remembered = box->currentText();
    box->clear();
    box->addItems(K38ListTexts(list));
    const int at = box->findText(remembered);
    box->setCurrentIndex(at >= 0 ? at : 0);
  };
  fill(StartTempComboBox, K38StartList(sensor));
  fill(EndTempComboBox, K38EndList(sensor));
}

TK38Selection TK38R71400Form::Selection() const {
  TK38Selection s;
  s.Sensor = SensorRadioGroup->ItemIndex();
  s.Compensation = KompensationRadioGroup->ItemIndex();
  s.StartText = StartTempComboBox->currentText();
  s.EndText = EndTempComboBox->currentText();
  s.Output = std::max(0, AusgangRadioGroup->ItemIndex());
  s.Kennlinie = std::max(0, KennlinieRadioGroup->ItemIndex());
  s.Fehler = std::max(0, FehlerRadioGroup->ItemIndex());
  return s;
}

uint32_t TK38R71400Form::ComputeConfigWord() const { return K38ConfigWord(Selection()); }

// --- Showing the record -----------------------------------------------------------

void TK38R71400Form::ShowRecord() {
  const bool fileModified = Program().FileModified;
  const bool deviceModified = Program().DeviceModified;
  TDeviceRecord& r = Record();

  EditMessStelle->setText(FixedTextToString(r.Messstelle).trimmed());
  // Switches that are not all OFF rule the device: show their setting.
  const TK38WordFields f = K38DecodeWord(K38ShownWord(r.Info20, r.DipWord));
  SensorRadioGroup->SetItemIndex(f.Sensor);
  onSensorChanged();  // also when the sensor stayed: its lists are needed now
  KompensationRadioGroup->SetItemIndex(f.Compensation);
  StartTempComboBox->setCurrentIndex(K38IndexOfCode(K38StartList(f.Sensor), f.StartCode));
  EndTempComboBox->setCurrentIndex(K38IndexOfCode(K38EndList(f.Sensor), f.EndCode));
  AusgangRadioGroup->SetItemIndex(f.Output);
  KennlinieRadioGroup->SetItemIndex(f.Kennlinie);
  FehlerRadioGroup->SetItemIndex(f.Fehler);
  // The record keeps the word of what is shown, so a save into the device
  // or a file sends exactly the configuration on screen.
  r.DipWord = ComputeConfigWord();
  UpdateViews();

  Program().FileModified = fileModified;
  Program().DeviceModified = deviceModified;
  UpdateCaption();
}

// --- Views ------------------------------------------------------------------------

bool TK38R71400Form::CheckSpan() {
  const bool valid = K38SpanValid(StartTempComboBox->currentText(), EndTempComboBox->currentText());
  SpanError->setVisible(!valid);
  for (QComboBox* c : {StartTempComboBox, EndTempComboBox})
    c->setStyleSheet(valid ? QString() : kSpanErrorStyle);
  // The menu entries stay usable; only the buttons refuse a narrow range.
  for (QPushButton* b : {PutButton, SaveButton}) b->setEnabled(valid);
  return valid;
}

void TK38R71400Form::UpdateViews() {
  CheckSpan();
  UpdateConnectionPicture();
  UpdateDiagram();
  UpdateDipPictures();
}

// --- Start-up -----------------------------------------------------------------------

void TK38R71400Form::StartupSelect() {
  SensorRadioGroup->SetItemIndex(0);
  KompensationRadioGroup->SetItemIndex(0);
  onSensorChanged();
}

void TK38R71400Form::PresetDefaultRange() {
  for (auto [box, text] : {std::pair{StartTempComboBox, QStringLiteral("0 °C")},
                           std::pair{EndTempComboBox, QStringLiteral("100 °C")}}) {
    const int at = box->findText(text);
    if (at >= 0) box->setCurrentIndex(at);
  }
  Record().DipWord = ComputeConfigWord();
}

// --- Save into the device -------------------------------------------------------------

bool TK38R71400Form::ReportChainStop(int32_t step) {
  if (step != kK38StepCheckSwitches) return false;
  if (TPopupForm* popup = Services().Popup()) {
    popup->Timer1->stop();
    popup->hide();
  }
  // Shown once the master has finished with this answer.
  QTimer::singleShot(0, this, &TK38R71400Form::ShowSwitchMessage);
  return true;
}

void TK38R71400Form::ShowSwitchMessage() {
  TDialogRequest message;
  message.Text = Text("rsdipschaltersindnicht");
  message.ShowNo = false;
  message.ShowCancel = false;
  message.YesCaption = Text("rsok");
  message.DefaultResult = TDialogForm::kYes;
  message.Width = 420;
  message.Picture = QStringLiteral("IDB_INFO_BIG");
  Services().Ask(message);
}
