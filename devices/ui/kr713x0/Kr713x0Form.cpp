/*
 * Drives the device window for the models Kr713x0Info describes, where sensor, connection, range
 * and output are picked from fixed lists and written to the device record. A user action runs a
 * handler that stores the chosen code or temperature in Record().Pc and then marks the change or
 * redraws. onSensorChanged is the centre: it refills the connection and range lists from the model
 * table, recomputes the DIP word and refreshes the views, and ApplyLanguage, ShowRecord and
 * StartupSelect all end in it or build on it. Because it overwrites parts of the record,
 * ShowRecord works from a copy. Each range list carries a unit tag that must match its texts,
 * since every conversion back to a stored temperature relies on it.
 */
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
#include "ControlTips.h"
#include "DatasetFile.h"
#include "DeviceStamp.h"
#include "FrameStrings.h"
#include "Kr713x0Strings.h"
#include "DipSwitches.h"
#include "Help.h"
#include "LayoutControls.h"
#include "Kr713x0RangeLists.h"
#include "Kr713x0Transfer.h"
#include "Messages.h"
#include "ProgramState.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "ResourceUnit.h"
#include "TextFit.h"

// The base class is initialised before info_, so its argument looks the model up again instead of
// reading the member, which does not hold a value yet.
TKr713x0Form::TKr713x0Form(TKr713x0Model model, TDeviceSession& session,
                           IWindowServices& services, QWidget* parent)
    : TDeviceForm(Kr713x0Info(model).DeviceRow, session, services, parent), info_(Kr713x0Info(model)) {
  // Only the unit name is put in upper case: a UnitName of "abc" gives "TABCForm".
  setObjectName(QStringLiteral("T%1Form").arg(QString::fromLatin1(info_.UnitName).toUpper()));
  // The controls must exist first, because SetHelpKeywords uses their pointers and walks the radio
  // buttons of outputGroup.
  CreateControls();
  SetHelpKeywords();
  FormCreate();
}

TKr713x0Form::~TKr713x0Form() = default;

// --- Layout ----------------------------------------------------------------

void TKr713x0Form::CreateControls() {
  PlaceTitleAndTag(350);
  titleLabel->setText(QString::fromUtf8(info_.FormTitle));

  sensorLabel = NewLabel(client, "Label2", "Sensortyp", 20, 68);
  sensorList = PlaceList(new TDropDownComboBox(client), "SensorComboBox", 120, 64, 260);
  connectionLabel = NewLabel(client, 
      "Label3",
      info_.ConnectionLabelKey == QLatin1String("rskompensation") ? "Kompensation" : "Anschluss",
      20, 104);
  connectionList = PlaceList(new QComboBox(client), "KompensationComboBox", 120, 100, 260);

  rangeLabel = NewLabel(client, "Label4", "Messbereich", 20, 144);
  rangeStartList = PlaceList(new QComboBox(client), "StartTempComboBox", 120, 140, 92);
  rangeStartUnitLabel = NewLabel(client, "Label139", "°C", 220, 144);
  // The two captions start 24 or 20 pixels before the end list at x = 288. ApplyLanguage later
  // fits the text into that gap less 2 pixels, so moving either control changes the room for the
  // translated word.
  const int bisX = info_.Model == TKr713x0Model::Kr71300 ? 264 : 268;
  rangeToLabel = NewLabel(client, "Label137", "bis", bisX, 144);
  rangeEndList = PlaceList(new QComboBox(client), "EndTempComboBox", 288, 140, 92);
  rangeEndUnitLabel = NewLabel(client, "Label138", "°C", 384, 144);

  spanErrorLabel = NewWarningLabel(client, "SpanError", "min. Spanne = 50 °C !", 180, 220);

  terminalPicture = NewPicture(client, "Image1", 44, 242, 125, 140);
  terminalHighlight = NewPicture(client, "Image1Overlay", 51, 226, 98, 164);
  // The highlight lies over the block but leaves the mouse to it.
  terminalHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
  terminalHighlight->hide();
  wiringPicture = NewPicture(client, "ImageAnschaltung", 216, 240, 196, 141);


  viewsFrame = NewDivider(client, "Bevel1", 430, 52, 412);

  outputGroup = NewRadioGroup(client, "AusgangRadioGroup", " Ausgang ", 444, 60, 164, 157);
  QStringList outputs;
  for (const char* o : kKr713x0Outputs) outputs << QString::fromLatin1(o);
  outputGroup->SetItems(outputs);
  // The items have to be set before an index can be selected. Index 0 is a valid start state, and
  // the record's own values replace it in ShowRecord.
  outputGroup->SetItemIndex(0);
  errorBehaviourGroup = NewRadioGroup(client, "FehlerRadioGroup", " bei Fehler ", 620, 60, 125, 76);
  errorBehaviourGroup->SetItems({"22 mA", "  0 mA"});
  errorBehaviourGroup->SetItemIndex(0);
  characteristicGroup = NewRadioGroup(client, "KennlinieRadioGroup", " Kennlinie ", 620, 141, 125, 76);
  characteristicGroup->SetItems({"steigend", "fallend"});
  characteristicGroup->SetItemIndex(0);

  diagramPicture = NewPicture(client, "DiagrammImage", 448, 228, 301, 173);
  // The readout strip covers y = 374 to 390 and so lies inside the diagram picture, which ends at
  // 228 + 173 = 401. It is created after the picture, and later siblings are stacked on top in Qt.
  readoutLabel = NewPicture(client, "ValueLabel", 448, 374, 303, 16);
  readoutLabel->setAlignment(Qt::AlignCenter);
  s1Label = NewLabel(client, "Label5", "S1", 460, 440);
  dipS1Picture = NewPicture(client, "ImageDipS1", 476, 416, 116, 40);
  s2Label = NewLabel(client, "Label6", "S2", 604, 440);
  dipS2Picture = NewPicture(client, "ImageDipS2", 620, 416, 116, 40);

  RouteHover(terminalPicture, diagramPicture);

  // User actions only (activated / Click); the code runs the handlers itself
  // where a change must follow.
  connect(sensorList, &QComboBox::activated, this, [this] { onSensorChanged(); });
  connect(connectionList, &QComboBox::activated, this,
          [this] { onConnectionChanged(); });
  // Both range lists share one handler, so the lambda drops the index the signal brings and passes
  // the list instead. onRangeChanged needs it to know which end of the range to store.
  connect(rangeStartList, &QComboBox::activated, this,
          [this] { onRangeChanged(rangeStartList); });
  connect(rangeEndList, &QComboBox::activated, this,
          [this] { onRangeChanged(rangeEndList); });
  connect(outputGroup, &TRadioGroup::Click, this, &TKr713x0Form::onOutputChanged);
  connect(characteristicGroup, &TRadioGroup::Click, this, &TKr713x0Form::onCharacteristicChanged);
  connect(errorBehaviourGroup, &TRadioGroup::Click, this, &TKr713x0Form::onErrorBehaviourChanged);
}

void TKr713x0Form::SetHelpKeywords() {
  const QString prefix = "HTML/" + HelpFolder() + "/";
  // The parameter type is fixed to QWidget pointers, so a braced list may mix labels, lists and
  // buttons. The plain loops further down have no such type to convert to and need the casts.
  auto help = [&](std::initializer_list<QWidget*> widgets, const char* topic) {
    for (QWidget* w : widgets) SetHelpKeyword(w, prefix + topic + ".html");
  };
  help({diagramPicture, readoutLabel}, "transfer-function");
  help({outputGroup}, "output");
  help({openFileButton}, "file-open");
  help({loadFromDeviceButton}, "load-from-device");
  help({saveInDeviceButton}, "save-into-device");
  help({saveDatasetButton}, "file-save");
  help({terminalPicture, terminalHighlight, wiringPicture}, "terminal-ports");
  help({errorBehaviourGroup}, "output-on-error");
  help({characteristicGroup}, "characteristic");
  help({tagEdit, tagLabel}, "point-of-measurement");
  help({sensorList, sensorLabel, titleLabel}, "sensortype");
  help({connectionList, connectionLabel}, "compensation");
  help({dipS1Picture, dipS2Picture, s1Label, s2Label}, "dip-switches");
  // The range pages are shared by the whole family.
  for (QWidget* w : {static_cast<QWidget*>(rangeStartList), static_cast<QWidget*>(rangeLabel),
                     static_cast<QWidget*>(rangeStartUnitLabel), static_cast<QWidget*>(spanErrorLabel)})
    SetHelpKeyword(w, "HTML/kr71300/begin-of-measuring-range.html");
  for (QWidget* w : {static_cast<QWidget*>(rangeEndList), static_cast<QWidget*>(rangeToLabel),
                     static_cast<QWidget*>(rangeEndUnitLabel)})
    SetHelpKeyword(w, "HTML/kr71300/end-of-measuring-range.html");
  // The keyword given to the group above is set on the group widget itself; each radio button
  // inside gets its own here. This works only after SetItems has created the buttons.
  for (int i = 0; i < outputGroup->Count(); ++i)
    SetHelpKeyword(outputGroup->Button(i), prefix + "output.html");
}

// --- Model identity ------------------------------------------------------------


const TSensorEntry* TKr713x0Form::SelectedSensor() const {
  // The list row is used directly as the index into info_.Sensors. That holds because
  // ApplyLanguage fills the list from this table in table order; sorting or filtering the list
  // would pick wrong sensors. With nothing selected the index is -1 and the result is nullptr,
  // which callers must expect.
  const int i = sensorList->currentIndex();
  return i >= 0 && i < static_cast<int>(info_.Sensors.size()) ? &info_.Sensors[i] : nullptr;
}

// An index outside the table and a sensor without a hint both give an empty string.
QString TKr713x0Form::SensorHint(int index) const {
  if (index < 0 || index >= static_cast<int>(info_.Sensors.size())) return {};
  const char* hint = info_.Sensors[index].Hint;
  return hint ? QString::fromUtf8(hint) : QString();
}

// --- Texts -------------------------------------------------------------------------

void TKr713x0Form::ApplyLanguage() {
  ApplyCommonTexts();
  sensorLabel->setText(Text("rssensortyp"));
  rangeLabel->setText(Text("rsmessbereich"));
  rangeToLabel->setText(Text("rsbis"));
  connectionLabel->setText(Text("rskompensation"));
  // Each caption ends a few pixels before the control it names.
  FitLabel(sensorLabel, sensorList->x() - sensorLabel->x() - 4);
  FitLabel(connectionLabel, connectionList->x() - connectionLabel->x() - 4);
  FitLabel(rangeLabel, rangeStartList->x() - rangeLabel->x() - 4);
  FitLabel(rangeToLabel, rangeEndList->x() - rangeToLabel->x() - 2);
  outputGroup->setTitle(" " + Text("rsausgang") + " ");
  characteristicGroup->setTitle(" " + Text("rskennlinie") + " ");
  characteristicGroup->SetItems({Text("rssteigend"), Text("rsfallend")});
  errorBehaviourGroup->setTitle(" " + Text("rsbeifehler") + " ");
  SetControlTip(sensorList, ControlTip::Sensor);
  SetControlTip(connectionList, ConnectionTipFor(QString::fromLatin1(info_.ConnectionLabelKey)));
  SetControlTip(rangeStartList, ControlTip::RangeStart);
  SetControlTip(rangeEndList, ControlTip::RangeEnd);
  SetControlTip(outputGroup, ControlTip::Output);
  SetControlTip(characteristicGroup, ControlTip::Characteristic);
  SetControlTip(errorBehaviourGroup, ControlTip::ErrorBehaviour);

  // clear() drops the selection, so the row is remembered and set again once the names are back in
  // the new language. The row stays valid because the table does not change with the language.
  const int selected = sensorList->currentIndex();
  sensorList->clear();
  for (const TSensorEntry& s : info_.Sensors) sensorList->addItem(s.Name(Program().Language));
  sensorList->setCurrentIndex(selected);

  // Setting the index from code does not emit activated, so the handler is called by hand. It also
  // rewrites the connection entries, units and span warning in the new language.
  onSensorChanged();
  LoadTerminalPictures();
}

// --- Sensor, ranges, connection -------------------------------------------------

void TKr713x0Form::onSensorChanged() {
  TDeviceRecord& r = Record();
  const TSensorEntry* sensor = SelectedSensor();
  if (sensor) r.Pc.SensorCode = sensor->Code;

  // Must be read before clear(), which resets the index to -1. RestoreConnection needs the old row
  // to decide which entry to select and whether the stored code has to follow.
  const int remembered = connectionList->currentIndex();
  connectionList->clear();
  for (const TConnectionItem& item : info_.Connections)
    connectionList->addItem(Text(item.Key));

  rangeStartUnitLabel->setText(TempUnitText());
  rangeEndUnitLabel->setText(TempUnitText());
  connectionLabel->setText(Text(info_.ConnectionLabelKey));
  connectionLabel->adjustSize();
  if (sensor) {
    spanErrorLabel->setText(Text("rsminspanne50c") + " = " +
                       QString::number(ToDisplaySpan(sensor->MinSpan)) + " " + TempUnitText() +
                       " !");
    spanErrorLabel->adjustSize();
  }

  const TConnectionRestore restore = RestoreConnection(info_, remembered);
  connectionList->setCurrentIndex(restore.Index);
  // Without SetCode the record keeps the connection code it had, even though the list was rebuilt.
  if (restore.SetCode) r.Pc.Connection = restore.Code;

  if (sensor) BuildRangeLists();

  Program().FileModified = true;
  Program().DeviceModified = true;
  // ComputeDipWord reads the texts of the range lists, so it has to run after BuildRangeLists, and
  // before UpdateViews so that the record is current when the views are drawn.
  r.DipWord = ComputeDipWord();
  UpdateCaption();
  UpdateViews();
}

// Fills both lists for the selected sensor in the current unit and writes the resulting range back
// to the record, so that record and lists agree after a sensor change. The leading :: is needed:
// without it the name would find this method, which takes no arguments.
void TKr713x0Form::BuildRangeLists() {
  const TSensorEntry* sensor = SelectedSensor();
  if (!sensor) return;
  TDeviceRecord& r = Record();
  const TRangeSelection sel =
      ::BuildRangeLists(info_, *sensor, Program().TempUnit, r.Pc.StartTemp, r.Pc.EndTemp);
  rangeStartList->clear();
  rangeStartList->addItems(sel.Start.Texts);
  // The tag remembers the unit the texts were made in. Later conversions use it rather than the
  // program's unit, which may have changed since the list was filled.
  rangeStartListUnit = sel.Start.Tag;
  rangeStartList->setCurrentIndex(sel.StartIndex);
  rangeEndList->clear();
  rangeEndList->addItems(sel.End.Texts);
  rangeEndListUnit = sel.End.Tag;
  rangeEndList->setCurrentIndex(sel.EndIndex);
  r.Pc.StartTemp = sel.StartTemp;
  r.Pc.EndTemp = sel.EndTemp;
}

void TKr713x0Form::SelectStoredRange(QComboBox* list, int listTag, float& stored,
                                     bool lastIfMissing) {
  // An empty list has no entry to fall back on, so the stored value stays as it is.
  if (list->count() == 0) return;
  // The search compares texts, not numbers. When the text is found the stored value is left alone,
  // even if the entry shows it rounded; only a missing value is replaced by that of the entry
  // chosen instead. With three entries and lastIfMissing set, that is index 2.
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
  if (sender == rangeStartList && rangeStartList->currentIndex() >= 0)
    r.Pc.StartTemp = FromDisplayTempF(rangeStartList->currentText().toFloat(), rangeStartListUnit);
  // Without the index check an empty list would give an empty text, which toFloat turns into 0,
  // and that would overwrite the stored end.
  if (sender == rangeEndList && rangeEndList->currentIndex() >= 0)
    r.Pc.EndTemp = FromDisplayTempF(rangeEndList->currentText().toFloat(), rangeEndListUnit);
  MarkModified();
}

void TKr713x0Form::onConnectionChanged() {
  // ShowRecord also calls this after selecting an entry, so the code is taken from the list and
  // not from the signal.
  Record().Pc.Connection =
      ConnectionCodeForIndex(info_, connectionList->currentIndex());
  MarkDeviceModified();
  UpdateViews();
}

// --- Output, characteristic, error -------------------------------------------------

void TKr713x0Form::onOutputChanged() {
  // The normalised index selects a row of the error table as well as the stored code, so it must
  // stay within that table. Each output has its own pair of error texts.
  const int output = Kr713x0OutputIndex(outputGroup->ItemIndex());
  Record().Pc.Ausgang = static_cast<uint8_t>(output);
  const auto& items = kKr713x0ErrorItems[output];
  errorBehaviourGroup->SetItems({QString::fromLatin1(items[0]), QString::fromLatin1(items[1])});
  MarkModified();
}

void TKr713x0Form::onCharacteristicChanged() {
  // A group with no selection could report -1, which would become 255 in the uint8_t; the lower
  // bound stores 0 instead.
  Record().Pc.Kennlinie = static_cast<uint8_t>(std::max(0, characteristicGroup->ItemIndex()));
  MarkModified();
}

void TKr713x0Form::onErrorBehaviourChanged() {
  Record().Pc.Fehler = static_cast<uint8_t>(std::max(0, errorBehaviourGroup->ItemIndex()));
  MarkModified();
}

// --- Showing the record -----------------------------------------------------------------

void TKr713x0Form::ShowRecord() {
  // onSensorChanged below sets both modified flags although the user has changed nothing, so this
  // guard has to exist before it runs.
  const TModifiedFlagsKept keep(*this);
  TDeviceRecord& r = Record();

  tagEdit->setText(FixedTextToString(r.Messstelle).trimmed());
  // A device running on its DIP switches shows that set. It becomes the set
  // the window edits, saves and writes, so what is shown is what is kept.
  if (r.Mode == 0) TakeOverDipSet(r);
  // A copy, not a reference: onSensorChanged may overwrite the connection and the temperatures in
  // r.Pc, and the stored connection is still needed afterwards. It is taken after the DIP set, so
  // it holds the set that will be shown.
  const TParamSet set = r.Pc;

  sensorList->setCurrentIndex(SensorIndexForCode(info_, set.SensorCode));
  onSensorChanged();
  connectionList->setCurrentIndex(ConnectionIndexForCode(info_, set.Connection));
  // The stored code follows the entry shown (the sensor change stored the
  // entry selected before).
  onConnectionChanged();

  // The sensor change has rebuilt the range lists from the record and moved a
  // value the lists lack to the first start or the last end entry. Select
  // from the record as it is now, so the lists, the diagram and the DIP
  // pictures show exactly the range a save or a device write sends.
  SelectStoredRange(rangeStartList, rangeStartListUnit, r.Pc.StartTemp, false);
  SelectStoredRange(rangeEndList, rangeEndListUnit, r.Pc.EndTemp, true);

  outputGroup->SetItemIndex(Kr713x0OutputIndex(set.Ausgang & 0x0F));
  // Only the lowest bit counts: a stored 3 selects item 1, and 1 is then written back below.
  characteristicGroup->SetItemIndex(set.Kennlinie & 1);
  errorBehaviourGroup->SetItemIndex(set.Fehler & 1);
  // Values outside the codes (a file or device holding other bits) are kept
  // as the items show them, so a save or a write sends what is on screen.
  r.Pc.Ausgang = static_cast<uint8_t>(outputGroup->ItemIndex());
  r.Pc.Kennlinie = static_cast<uint8_t>(characteristicGroup->ItemIndex());
  r.Pc.Fehler = static_cast<uint8_t>(errorBehaviourGroup->ItemIndex());
  UpdateViews();
}

// --- Views ----------------------------------------------------------------------------------

void TKr713x0Form::CheckSpan() {
  // The check uses the record, not the list texts, so rounded entries do not distort it. With a
  // minimum of 50, a range of 0 to 40 is refused and 0 to 50 passes; an end below the start gives
  // a negative width and is refused for a positive minimum. Without a sensor there is nothing to
  // check.
  const TSensorEntry* sensor = SelectedSensor();
  const TDeviceRecord& r = Record();
  // A width exactly equal to the minimum span is accepted.
  const bool tooNarrow = sensor && sensor->MinSpan > r.Pc.EndTemp - r.Pc.StartTemp;
  spanErrorLabel->setVisible(tooNarrow);
  for (QPushButton* b : {saveInDeviceButton, saveDatasetButton}) b->setEnabled(!tooNarrow);
  for (QAction* a : {loadFromDeviceAction, saveInDeviceAction}) a->setEnabled(!tooNarrow);
}

void TKr713x0Form::UpdateViews() {
  // The span check reads the record, so handlers have to store their new value before they call
  // this.
  CheckSpan();
  UpdateConnectionPicture();
  UpdateDiagram();
  UpdateDipPictures();
}

// Builds the selection from what the controls show, not from the record, and hands it to the free
// function of the same name. The lists must therefore be filled and selected first. The range goes
// in as text together with its unit tag, because the text alone does not say which unit it is in.
uint32_t TKr713x0Form::ComputeDipWord() const {
  TKrDipSelection s;
  s.Model = static_cast<TKrModel>(info_.RangeColumn);
  const TSensorEntry* sensor = SelectedSensor();
  // -1 stands for no sensor selected.
  s.SensorDip = sensor ? sensor->Dip : -1;
  s.ConnectionIndex = connectionList->currentIndex();
  s.StartText = rangeStartList->currentText();
  s.StartTag = rangeStartListUnit;
  s.EndText = rangeEndList->currentText();
  s.EndTag = rangeEndListUnit;
  s.Output = std::max(0, outputGroup->ItemIndex());
  s.Kennlinie = std::max(0, characteristicGroup->ItemIndex());
  s.Fehler = std::max(0, errorBehaviourGroup->ItemIndex());
  return ::ComputeDipWord(s);
}

// --- Start-up ---------------------------------------------------------------------------

void TKr713x0Form::StartupSelect() {
  sensorList->setCurrentIndex(0);
  // Set before the handler runs, because onSensorChanged reads this row as the one to restore.
  connectionList->setCurrentIndex(0);
  onSensorChanged();
}

void TKr713x0Form::PresetDefaultRange() {
  const int unit = Program().TempUnit;
  // Selects the entry for a Celsius value by its text in the current unit, or the first entry if
  // there is none. The lists must already have been built in that unit, since the tag is simply
  // set to it.
  auto preset = [unit](QComboBox* list, int& tag, float celsius) {
    int i = list->findText(DisplayTempText(celsius, unit));
    if (i < 0 && list->count() > 0) i = 0;
    list->setCurrentIndex(i);
    tag = unit;
  };
  preset(rangeStartList, rangeStartListUnit, 0.0f);
  preset(rangeEndList, rangeEndListUnit, 100.0f);
  TDeviceRecord& r = Record();
  // An empty list leaves the index at -1, and the record then keeps its stored temperature.
  // Otherwise the value is read back from the entry, so the record holds what the list shows even
  // when the default was not found.
  if (rangeStartList->currentIndex() >= 0)
    r.Pc.StartTemp = FromDisplayTempF(rangeStartList->currentText().toFloat(), unit);
  if (rangeEndList->currentIndex() >= 0)
    r.Pc.EndTemp = FromDisplayTempF(rangeEndList->currentText().toFloat(), unit);
}

