#include "K38r71400Form.h"

#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "ControlTips.h"
#include "DialogForm.h"
#include "Help.h"
#include "LayoutControls.h"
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

namespace {
constexpr int kRadioSpacing = 3;
}  // namespace

void TK38R71400Form::CreateControls() {
  auto radio = [this](const char* name, const QString& caption, int x, int y, int w, int h,
                      const QStringList& items) {
    TRadioGroup* g = NewRadioGroup(client, name, caption, x, y, w, h);
    // A few pixels between the buttons: touching buttons read as one.
    g->layout()->setSpacing(kRadioSpacing);
    g->SetItems(items);
    g->SetItemIndex(0);  // every group starts with its first item
    return g;
  };

  PlaceTitleAndTag(400);

  sensorGroup = radio("SensorRadioGroup", " Sensor ", 20, 52, 110, 150, Texts(kK38SensorKeys));
  compensationGroup = radio("KompensationRadioGroup", " Kompensation ", 138, 52, 112, 100,
                            Texts(kK38WireKeys));

  rangeBox = new QGroupBox(" Temperatur-Messbereich ", client);
  rangeBox->setObjectName("MessbereichGroupBox");
  rangeBox->setGeometry(258, 52, 164, 150);
  // A caption too long for one line goes onto two, centred on its row: the
  // rows leave room for that below the group's title.
  rangeStartLabel = NewLabel(rangeBox, "Label2", "Messbereichsanfang", 10, 27);
  rangeStartList = PlaceList(new QComboBox(rangeBox), "StartTempComboBox", 10, 50, 100);
  rangeEndLabel = NewLabel(rangeBox, "Label3", "Messbereichsende", 10, 82);
  rangeEndList = PlaceList(new QComboBox(rangeBox), "EndTempComboBox", 10, 105, 100);
  spanErrorLabel = NewWarningLabel(rangeBox, "SpanError", "min. Spanne = 50 K !", 10, 131);

  terminalPicture = NewPicture(client, "Image1", 44, 242, 125, 140);
  terminalHighlight = NewPicture(client, "Image1Overlay", 44, 242, 125, 140);
  // The numbers lie over the block but leave the mouse to it.
  terminalHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
  terminalHighlight->hide();
  wiringPicture = NewPicture(client, "ImageAnschaltung", 216, 240, 196, 141);


  viewsFrame = NewDivider(client, "Bevel1", 430, 52, 412);

  QStringList outputs;
  for (const char* o : kK38Outputs) outputs << QString::fromLatin1(o);
  // The right-hand groups end where the sensor group and the range box do.
  outputGroup = radio("AusgangRadioGroup", " Ausgang ", 444, 52, 150, 150, outputs);
  characteristicGroup = radio("KennlinieRadioGroup", " Kennlinie ", 604, 52, 141, 74,
                              {Text("rssteigend"), Text("rsfallend")});
  errorBehaviourGroup = radio("FehlerRadioGroup", " bei Fehler ", 604, 128, 141, 74,
                           {QString::fromLatin1(kK38ErrorItems[0][0]),
                            QString::fromLatin1(kK38ErrorItems[0][1])});

  diagramPicture = NewPicture(client, "DiagrammImage", 448, 228, 301, 173);
  readoutLabel = NewPicture(client, "ValueLabel", 448, 374, 303, 16);
  readoutLabel->setAlignment(Qt::AlignCenter);
  s1Label = NewLabel(client, "Label5", "S1", 460, 440);
  dipS1Picture = NewPicture(client, "ImageDipS1", 476, 416, 116, 40);
  s2Label = NewLabel(client, "Label6", "S2", 604, 440);
  dipS2Picture = NewPicture(client, "ImageDipS2", 620, 416, 116, 40);

  RouteHover(terminalPicture, diagramPicture);

  // User actions only for the lists (activated); the radio groups report
  // every change of their item, also one made by the code, as the window's
  // word must follow whatever the controls show.
  connect(sensorGroup, &TRadioGroup::Click, this, &TK38R71400Form::onSensorChanged);
  connect(compensationGroup, &TRadioGroup::Click, this, &TK38R71400Form::onChoiceChanged);
  connect(rangeStartList, &QComboBox::activated, this, [this] { onChoiceChanged(); });
  connect(rangeEndList, &QComboBox::activated, this, [this] { onChoiceChanged(); });
  connect(outputGroup, &TRadioGroup::Click, this, &TK38R71400Form::onOutputChanged);
  connect(characteristicGroup, &TRadioGroup::Click, this, &TK38R71400Form::onChoiceChanged);
  connect(errorBehaviourGroup, &TRadioGroup::Click, this, &TK38R71400Form::onChoiceChanged);
}

void TK38R71400Form::SetHelpKeywords() {
  const QString prefix = "HTML/" + HelpFolder() + "/";
  auto help = [&](std::initializer_list<QWidget*> widgets, const char* topic) {
    for (QWidget* w : widgets) SetHelpKeyword(w, prefix + topic + ".html");
  };
  help({tagEdit, tagLabel}, "point-of-measurement");
  help({sensorGroup, titleLabel}, "sensortype");
  help({compensationGroup}, "compensation");
  help({rangeBox, spanErrorLabel}, "temperature-range");
  help({rangeStartList, rangeStartLabel}, "begin-of-measuring-range");
  help({rangeEndList, rangeEndLabel}, "end-of-measuring-range");
  help({outputGroup}, "output");
  help({characteristicGroup}, "characteristic");
  help({errorBehaviourGroup}, "output-on-error");
  help({diagramPicture, readoutLabel}, "transfer-function");
  help({dipS1Picture, dipS2Picture, s1Label, s2Label}, "dip-switches");
  help({terminalPicture, terminalHighlight, wiringPicture}, "terminal-ports");
  help({openFileButton}, "file-open");
  help({saveDatasetButton}, "file-save");
  help({loadFromDeviceButton}, "load-from-device");
  help({saveInDeviceButton}, "save-into-device");
  // The buttons of a group answer with the group's page.
  for (TRadioGroup* g : {sensorGroup, compensationGroup, outputGroup,
                         characteristicGroup, errorBehaviourGroup})
    for (int i = 0; i < g->Count(); ++i) SetHelpKeyword(g->Button(i), HelpKeyword(g));
}

// --- Model identity -------------------------------------------------------------


// --- Texts ----------------------------------------------------------------------

void TK38R71400Form::ApplyLanguage() {
  ApplyCommonTexts();
  sensorGroup->setTitle(" " + Text("rssensor") + " ");
  compensationGroup->setTitle(" " + Text("rskompensation") + " ");
  rangeBox->setTitle(" " + Text("rstemperaturmessbereich") + " ");
  outputGroup->setTitle(" " + Text("rsausgang") + " ");
  characteristicGroup->setTitle(" " + Text("rskennlinie") + " ");
  errorBehaviourGroup->setTitle(" " + Text("rsbeifehler") + " ");
  sensorGroup->SetItems(Texts(kK38SensorKeys));
  characteristicGroup->SetItems({Text("rssteigend"), Text("rsfallend")});
  rangeStartLabel->setText(Text("rsmessbereichsanfang"));
  rangeEndLabel->setText(Text("rsmessbereichsende"));
  const int room = rangeBox->width() - rangeStartLabel->x() - 4;
  FitLabel(rangeStartLabel, room);
  FitLabel(rangeEndLabel, room);
  spanErrorLabel->setText(Text("rsminspanne50c"));
  spanErrorLabel->adjustSize();
  SetControlTip(sensorGroup, ControlTip::Sensor);
  SetControlTip(rangeStartList, ControlTip::RangeStart);
  SetControlTip(rangeEndList, ControlTip::RangeEnd);
  SetControlTip(outputGroup, ControlTip::Output);
  SetControlTip(characteristicGroup, ControlTip::Characteristic);
  SetControlTip(errorBehaviourGroup, ControlTip::ErrorBehaviour);
  // The compensation items follow the language through the sensor change.
  onSensorChanged();
}

// --- Handlers -------------------------------------------------------------------

void TK38R71400Form::onSensorChanged() {
  // The compensation keeps its index; only the meaning of the items changes.
  compensationGroup->SetItems(
      Texts(K38CompensationKeys(sensorGroup->ItemIndex())));
  // A resistance thermometer's list is its wiring, a thermocouple's the
  // cold-junction compensation.
  SetControlTip(compensationGroup, K38IsThermocouple(sensorGroup->ItemIndex())
                                       ? ControlTip::Compensation
                                       : ControlTip::Connection);
  FillRangeLists();
  StoreWord();
}

void TK38R71400Form::onChoiceChanged() { StoreWord(); }

void TK38R71400Form::onOutputChanged() {
  const int output = std::clamp(outputGroup->ItemIndex(), 0, 3);
  errorBehaviourGroup->SetItems({QString::fromLatin1(kK38ErrorItems[output][0]),
                              QString::fromLatin1(kK38ErrorItems[output][1])});
  StoreWord();
}

void TK38R71400Form::StoreWord() {
  Record().DipWord = ComputeConfigWord();
  MarkModified();
}

void TK38R71400Form::FillRangeLists() {
  const int sensor = sensorGroup->ItemIndex();
  auto fill = [](QComboBox* box, const std::vector<TK38RangeEntry>& list) {
    const QString remembered = box->currentText();
    box->clear();
    box->addItems(K38ListTexts(list));
    const int at = box->findText(remembered);
    box->setCurrentIndex(at >= 0 ? at : 0);
  };
  fill(rangeStartList, K38StartList(sensor));
  fill(rangeEndList, K38EndList(sensor));
}

TK38Selection TK38R71400Form::Selection() const {
  TK38Selection s;
  s.Sensor = sensorGroup->ItemIndex();
  s.Compensation = compensationGroup->ItemIndex();
  s.StartText = rangeStartList->currentText();
  s.EndText = rangeEndList->currentText();
  s.Output = std::max(0, outputGroup->ItemIndex());
  s.Kennlinie = std::max(0, characteristicGroup->ItemIndex());
  s.Fehler = std::max(0, errorBehaviourGroup->ItemIndex());
  return s;
}

uint32_t TK38R71400Form::ComputeConfigWord() const { return K38ConfigWord(Selection()); }

// --- Showing the record -----------------------------------------------------------

void TK38R71400Form::ShowRecord() {
  const TModifiedFlagsKept keep(*this);
  TDeviceRecord& r = Record();

  tagEdit->setText(FixedTextToString(r.Messstelle).trimmed());
  // Switches that are not all OFF rule the device: show their setting.
  const TK38WordFields f = K38DecodeWord(K38ShownWord(r.Info20, r.DipWord));
  sensorGroup->SetItemIndex(f.Sensor);
  onSensorChanged();  // also when the sensor stayed: its lists are needed now
  compensationGroup->SetItemIndex(f.Compensation);
  rangeStartList->setCurrentIndex(K38IndexOfCode(K38StartList(f.Sensor), f.StartCode));
  rangeEndList->setCurrentIndex(K38IndexOfCode(K38EndList(f.Sensor), f.EndCode));
  outputGroup->SetItemIndex(f.Output);
  characteristicGroup->SetItemIndex(f.Kennlinie);
  errorBehaviourGroup->SetItemIndex(f.Fehler);
  // The record keeps the word of what is shown, so a save into the device
  // or a file sends exactly the configuration on screen.
  r.DipWord = ComputeConfigWord();
  UpdateViews();
}

// --- Views ------------------------------------------------------------------------

bool TK38R71400Form::CheckSpan() {
  const bool valid = K38SpanValid(rangeStartList->currentText(), rangeEndList->currentText());
  spanErrorLabel->setVisible(!valid);
  for (QComboBox* c : {rangeStartList, rangeEndList})
    c->setStyleSheet(valid ? QString() : kSpanErrorStyle);
  // The menu entries stay usable; only the buttons refuse a narrow range.
  for (QPushButton* b : {saveInDeviceButton, saveDatasetButton}) b->setEnabled(valid);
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
  sensorGroup->SetItemIndex(0);
  compensationGroup->SetItemIndex(0);
  onSensorChanged();
}

void TK38R71400Form::PresetDefaultRange() {
  for (auto [box, text] : {std::pair{rangeStartList, QStringLiteral("0 °C")},
                           std::pair{rangeEndList, QStringLiteral("100 °C")}}) {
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
