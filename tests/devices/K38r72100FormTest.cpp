// The K38R72100 window on a session of its own: the sensor change with its
// forced connection codes and limits, the span check, showing a record with
// clamping and defined states for codes without an item, the outputs, the
// extra rows, the readouts, the report rows and the help keywords.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "DatasetFile.h"
#include "FakeSession.h"
#include "Help.h"
#include "K38r72100Form.h"
#include "Messages.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"

namespace {

class K72Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TK38R72100Form>(fake.session, fake.services);
    form->onStartupTick();
  }
  void TearDown() override {
    fake.state.FileModified = false;
    form.reset();
  }
  void SelectSensor(int row) {
    form->sensorList->setCurrentIndex(row);
    form->onSensorChanged();
  }
  void SetRange(double start, double end) {
    form->rangeStartEdit->setValue(start);
    form->rangeEndEdit->setValue(end);
  }
  QStringList ConnectionItems() const {
    QStringList l;
    for (int i = 0; i < form->connectionList->count(); ++i) l << form->connectionList->itemText(i);
    return l;
  }
  bool SaveEnabled() const {
    return form->saveInDeviceButton->isEnabled() && form->saveDatasetButton->isEnabled() &&
           form->loadFromDeviceAction->isEnabled() && form->saveInDeviceAction->isEnabled();
  }
  TDeviceRecord& R() { return fake.record; }

  TFakeSession fake;
  std::unique_ptr<TK38R72100Form> form;
};

TEST_F(K72Window, StartsWithPt100AndTheDefaultRange) {
  EXPECT_EQ(form->sensorList->count(), 46);
  EXPECT_EQ(form->sensorList->currentText(), "Pt 100");
  EXPECT_EQ(ConnectionItems(), (QStringList{"4-Leiter", "3-Leiter", "2-Leiter"}));
  EXPECT_EQ(form->rangeStartEdit->value(), 0.0);
  EXPECT_EQ(form->rangeEndEdit->value(), 100.0);
  EXPECT_EQ(R().Pc.EndTemp, 100.0f);
  EXPECT_FALSE(fake.state.FileModified);
  EXPECT_FALSE(form->fahrenheitAction->isVisible()) << "no °F";
  EXPECT_TRUE(form->diagnosisAction->isVisible());
  EXPECT_TRUE(form->simulationAction->isVisible()) << "simulation entry";
  EXPECT_FALSE(form->helpTopicsAction->isVisible());
  EXPECT_TRUE(SaveEnabled());
}

TEST_F(K72Window, PotentiometerAndMillivoltForceTheirCodesAndLimits) {
  SelectSensor(20);  // Potentiometer
  EXPECT_EQ(ConnectionItems(), QStringList{"3-Leiter"});
  EXPECT_EQ(R().Pc.Connection, 1);
  EXPECT_EQ(R().Pc.SensorCode, 8);
  EXPECT_EQ(form->rangeStartUnitLabel->text(), "%");
  EXPECT_EQ(form->spanErrorLabel->text(), "min. Spanne = 10 % !");

  SelectSensor(22);  // ±125 mV
  EXPECT_EQ(ConnectionItems(), QStringList{"2-Leiter"});
  EXPECT_EQ(R().Pc.Connection, 2);
  EXPECT_EQ(form->rangeStartEdit->minimum(), -125.0);
  EXPECT_EQ(form->rangeStartEdit->maximum(), 120.0);
  EXPECT_EQ(form->rangeEndEdit->minimum(), -120.0);
  EXPECT_EQ(form->rangeEndEdit->maximum(), 125.0);
  // The range 0 ... 100 fits into ±125 mV and is kept.
  EXPECT_EQ(R().Pc.StartTemp, 0.0f);
  EXPECT_EQ(R().Pc.EndTemp, 100.0f);
  EXPECT_TRUE(fake.state.FileModified);
}

TEST_F(K72Window, ManualCompensationBecomesFourWireOnPt100) {
  SelectSensor(13);  // type K
  EXPECT_EQ(form->connectionLabel->text(), "Kompensation");
  form->connectionList->setCurrentIndex(3);
  form->onConnectionChanged();
  EXPECT_EQ(R().Pc.Connection, 3);
  EXPECT_TRUE(form->coldJunctionEdit->isVisibleTo(form->client));
  EXPECT_FALSE(form->lineResistanceEdit->isVisibleTo(form->client));
  SelectSensor(0);
  EXPECT_EQ(form->connectionList->currentIndex(), 0);
  EXPECT_EQ(R().Pc.Connection, 0);
  EXPECT_FALSE(form->coldJunctionEdit->isVisibleTo(form->client));
  form->connectionList->setCurrentIndex(2);
  form->onConnectionChanged();
  EXPECT_TRUE(form->lineResistanceEdit->isVisibleTo(form->client))
      << "2-wire shows the line resistance";
}

TEST_F(K72Window, SpanExactlyAtTheMinimumIsValidAndATenthLessIsNot) {
  SetRange(10.0, 60.0);
  EXPECT_FALSE(form->spanErrorLabel->isVisibleTo(form->client));
  EXPECT_TRUE(SaveEnabled());
  SetRange(10.0, 59.9);
  EXPECT_TRUE(form->spanErrorLabel->isVisibleTo(form->client));
  EXPECT_EQ(form->spanErrorLabel->text(), QString::fromUtf8("min. Spanne = 50 °C !"));
  EXPECT_FALSE(form->saveInDeviceButton->isEnabled());
  EXPECT_FALSE(form->saveDatasetButton->isEnabled());
  EXPECT_FALSE(form->loadFromDeviceAction->isEnabled());
  EXPECT_FALSE(form->saveInDeviceAction->isEnabled());
  EXPECT_EQ(R().Pc.EndTemp, 59.9f);
}

TEST_F(K72Window, ShowRecordClampsIntoTheSensorsLimitsAndStoresTheClampedValues) {
  SetK72Defaults(R());
  R().Pc.SensorCode = 2;  // Ni 100: -50 ... 180
  R().Pc.StartTemp = -200.0f;
  R().Pc.EndTemp = 850.0f;
  R().Pc.Ofs2Wire = 1.25f;
  SetFixedText(R().Messstelle, " TT-5 ");
  fake.state.FileModified = false;
  fake.state.DeviceModified = true;
  form->ShowRecord();
  EXPECT_EQ(form->sensorList->currentIndex(), 4);
  EXPECT_EQ(form->rangeStartEdit->value(), -50.0);
  EXPECT_EQ(form->rangeEndEdit->value(), 180.0);
  EXPECT_EQ(R().Pc.StartTemp, -50.0f);
  EXPECT_EQ(R().Pc.EndTemp, 180.0f);
  EXPECT_EQ(form->lineResistanceEdit->text(), "1.3") << "one decimal";
  EXPECT_EQ(R().Pc.Ofs2Wire, 1.3f) << "kept as shown, so saved and sent as shown";
  EXPECT_EQ(form->tagEdit->text(), "TT-5");
  EXPECT_FALSE(fake.state.FileModified) << "showing a record keeps the flags";
  EXPECT_TRUE(fake.state.DeviceModified);
}

struct UnknownCase {
  uint8_t sensor, output;
  int sensorRow, outputItem;
  uint8_t storedSensor, storedOutput;
};

class K72UnknownCodes : public K72Window, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(K72UnknownCodes, ShowADefinedState) {
  const UnknownCase& c = GetParam();
  SetK72Defaults(R());
  R().Pc.SensorCode = c.sensor;
  R().Pc.Ausgang = c.output;
  form->ShowRecord();
  EXPECT_EQ(form->sensorList->currentIndex(), c.sensorRow);
  EXPECT_EQ(form->outputGroup->ItemIndex(), c.outputItem);
  EXPECT_EQ(R().Pc.SensorCode, c.storedSensor);
  EXPECT_EQ(R().Pc.Ausgang, c.storedOutput);
  EXPECT_TRUE(form->DiagramGeometry.Valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, K72UnknownCodes,
                         ::testing::Values(UnknownCase{99, 9, 0, 0, 0, 0},
                                           UnknownCase{5, 15, 0, 0, 0, 0},
                                           UnknownCase{47, 0x13, 45, 3, 47, 3},
                                           UnknownCase{48, 8, 21, 0, 48, 0}));

TEST_F(K72Window, OutputThreeHasTheHalfVoltErrorItemsAndItsReadoutScale) {
  form->outputGroup->SetItemIndex(3);
  EXPECT_EQ(R().Pc.Ausgang, 3);
  EXPECT_EQ(form->errorBehaviourGroup->Items(), (QStringList{"5,5 V", "0 V"}));
  EXPECT_DOUBLE_EQ(form->DiagramGeometry.Scale, 0.05);
  // The right edge of the plot holds 100 %: 5 V.
  QMouseEvent move(QEvent::MouseMove, QPointF(280, 60), QPointF(280, 60), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->diagramPicture, &move);
  EXPECT_TRUE(form->readoutLabel->text().startsWith("Temp: "))
      << form->readoutLabel->text().toStdString();
  EXPECT_TRUE(form->readoutLabel->text().endsWith(" V"))
      << form->readoutLabel->text().toStdString();
  SelectSensor(22);
  QCoreApplication::sendEvent(form->diagramPicture, &move);
  EXPECT_TRUE(form->readoutLabel->text().startsWith("Input: "))
      << form->readoutLabel->text().toStdString();
  EXPECT_TRUE(form->readoutLabel->text().contains(" mV"))
      << form->readoutLabel->text().toStdString();
}

TEST_F(K72Window, SensorChangeSelectsTheRecordsConnection) {
  // Wirings and compensations show the record's connection code; the
  // one-item lists of mV and potentiometer show their item.
  const struct {
    int fromSensor, fromItem, toSensor;
    const char* item;
    uint8_t code;
  } cases[] = {
      {22, 0, 0, "2-Leiter", 2},   // mV (code 2) -> Pt 100
      {20, 0, 13, "extern", 1},    // potentiometer (code 1) -> type K
      {13, 3, 0, "4-Leiter", 0},   // "Manuell" has no wiring
      {0, 1, 13, "extern", 1},     // 3-wire -> type K
      {13, 2, 21, "2-Leiter", 2},  // "aus" -> the plain resistance
      {0, 2, 22, "2-Leiter", 2},   // mV: its single item, code 2
      {13, 3, 20, "3-Leiter", 1},  // potentiometer: its single item, code 1
      {22, 0, 13, "aus", 2},       // mV -> type K
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromSensor) + " -> " + std::to_string(c.toSensor));
    SelectSensor(c.fromSensor);
    form->connectionList->setCurrentIndex(c.fromItem);
    form->onConnectionChanged();
    SelectSensor(c.toSensor);
    EXPECT_EQ(form->connectionList->currentText(), QString::fromLatin1(c.item));
    EXPECT_EQ(R().Pc.Connection, c.code);
  }
}

// The user's locale for one test.
class DefaultLocale {
 public:
  explicit DefaultLocale(const char* name) {
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
  }
  ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
};

TEST_F(K72Window, WhatIsShownIsWhatIsSavedAndSent) {
  const DefaultLocale german("de_DE");
  SetFixedText(R().Messstelle, "  TT 101  ");
  R().Pc.SensorCode = 0;
  R().Pc.Connection = 2;  // 2-wire: the line resistance is shown
  R().Pc.Ofs2Wire = 1234.56f;
  R().Pc.ManTemp = 21.26f;
  form->ShowRecord();
  EXPECT_EQ(form->tagEdit->text(), "TT 101");
  EXPECT_EQ(FixedTextToString(R().Messstelle), "TT 101") << "the tag is kept as shown";
  EXPECT_EQ(form->lineResistanceEdit->text(), "1234,6") << "no group separator";
  EXPECT_EQ(form->coldJunctionEdit->text(), "21,3");
  EXPECT_EQ(R().Pc.Ofs2Wire, 1234.6f) << "kept at the precision shown";
  EXPECT_EQ(R().Pc.ManTemp, 21.3f);
  const std::vector<uint8_t> payload = EncodeK72Payload(R());
  EXPECT_EQ(std::string(payload.begin() + 4, payload.begin() + 20),
            std::string("TT 101\0\0\0\0\0\0\0\0\0\0", 16));
  QStringList rows;
  for (const TReportRow& row : form->BuildReportPage().Rows) rows << row.Label + "|" + row.Value;
  EXPECT_EQ(rows.filter("|1234,6 Ohm").size(), 1) << rows.join('\n').toStdString();
  form->lineResistanceEdit->setText("1300,0");
  EXPECT_EQ(R().Pc.Ofs2Wire, 1300.0f) << "the shown text reads back";
}

TEST_F(K72Window, TextInANumberEditBlocksSavingAndSaysWhy) {
  std::vector<QString> messages;
  SetMessageHook([&](const QString& text, QMessageBox::Icon) { messages.push_back(text); });
  SelectSensor(13);  // type K with manual compensation: the cold-junction row
  form->connectionList->setCurrentIndex(3);
  form->onConnectionChanged();
  form->coldJunctionEdit->setText("21.5");
  ASSERT_EQ(R().Pc.ManTemp, 21.5f);
  const struct {
    const char* language;
    const char* note;
    const char* message;
    const char* field;
  } cases[] = {
      {"de_DE", "Keine Zahl!", "keine gültige Zahl", "Vergleichstemp. man"},
      {"en_EN", "Not a number!", "does not hold a valid number", "Manual cold junction temp."},
      {"fr_FR", "Pas un nombre !", "ne contient pas de nombre valide", "Temp. soudure froide man."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    fake.state.Language = QString::fromLatin1(c.language);
    form->ApplyLanguage();
    messages.clear();
    form->coldJunctionEdit->setText("abc");
    EXPECT_EQ(R().Pc.ManTemp, 21.5f) << "text is not taken as 0";
    EXPECT_FALSE(form->numberErrorLabel->isHidden());
    EXPECT_EQ(form->numberErrorLabel->text(), QString::fromUtf8(c.note));
    EXPECT_FALSE(form->coldJunctionEdit->styleSheet().isEmpty()) << "the edit is marked";
    EXPECT_FALSE(SaveEnabled());
    EXPECT_FALSE(form->saveAction->isEnabled());
    EXPECT_FALSE(form->saveAsAction->isEnabled());
    // Ctrl+S and "Ja" on the close question cannot get past it either.
    form->saveDatasetFile(form->saveAction);
    fake.state.FileModified = true;
    fake.services.answer = TDialogForm::kYes;
    EXPECT_FALSE(form->QuerySaveFile());
    fake.services.answer = TDialogForm::kNo;
    fake.state.FileModified = false;
    EXPECT_EQ(fake.services.saveDialog.FileName, QString()) << "no file dialog";
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.field))) << "names the field";
    EXPECT_EQ(messages[1], messages[0]);

    form->coldJunctionEdit->setText("22.5");
    EXPECT_EQ(R().Pc.ManTemp, 22.5f);
    EXPECT_TRUE(form->numberErrorLabel->isHidden());
    EXPECT_TRUE(form->coldJunctionEdit->styleSheet().isEmpty());
    EXPECT_TRUE(SaveEnabled());
    form->coldJunctionEdit->setText("21.5");
  }
  // A row the wiring does not use holds nobody up.
  form->coldJunctionEdit->setText("abc");
  form->connectionList->setCurrentIndex(0);
  form->onConnectionChanged();
  EXPECT_TRUE(SaveEnabled());
  EXPECT_TRUE(form->numberErrorLabel->isHidden());
  fake.state.Language = QStringLiteral("de_DE");
  form->ApplyLanguage();
  SetMessageHook(nullptr);
}

TEST_F(K72Window, TerminalHoverNamesTheTerminal) {
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 10), QPointF(30, 10), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(form->terminalPicture, &move);
  EXPECT_EQ(form->terminalPicture->toolTip(), "(8) Hilfsenergie -");
  EXPECT_TRUE(form->terminalHighlight->isVisibleTo(form->client));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(form->terminalPicture, &leave);
  EXPECT_FALSE(form->terminalHighlight->isVisibleTo(form->client));
}

TEST_F(K72Window, ReportRowsFollowTheWindow) {
  SelectSensor(13);  // type K, manual compensation
  form->connectionList->setCurrentIndex(3);
  form->onConnectionChanged();
  form->coldJunctionEdit->setText("21.5");
  SetRange(-50.0, 1200.0);
  form->outputGroup->SetItemIndex(7);
  R().SerialNo = 42;
  R().Firmware = 0x0312;
  const TReportPage page = form->BuildReportPage();
  QStringList rows;
  for (const TReportRow& row : page.Rows) rows << row.Label + "|" + row.Value;
  EXPECT_TRUE(form->titleLabel->text().startsWith("Universal-Messumformer"));
  EXPECT_EQ(rows.join('\n').toStdString(),
            (QStringList{
                 "Messstellennummer|_____________________________",
                 "|",
                 QString::fromUtf8("Gerät:|") + form->titleLabel->text(),
                 "Firmware:|Version 03.1.2",
                 "Seriennummer:|00000042",
                 "|",
                 "Sensor|Thermoelement Typ K",
                 "Kompensation|Manuell",
                 QString::fromUtf8("Vergleichstemp. man|21.5 °C"),
                 "|",
                 "Messbereich|",
                 QString::fromUtf8("Messbereichsanfang|-50.0 °C"),
                 QString::fromUtf8("Messbereichsende|1200.0 °C"),
                 "|",
                 "Ausgang|1 ... 5 V",
                 "Kennlinie|steigend",
                 "bei Fehler|5,5 V",
             })
                .join('\n')
                .toStdString());
  EXPECT_FALSE(page.ShowDip);
}

TEST_F(K72Window, DatasetFileRoundTripAndAFileOfAnotherModel) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::vector<QString> messages;
  SetMessageHook([&](const QString& text, QMessageBox::Icon) { messages.push_back(text); });
  SelectSensor(22);
  SetRange(-100.0, 100.0);
  form->outputGroup->SetItemIndex(5);
  const QString path = dir.filePath("k38.dat");
  const std::vector<uint8_t> image = FrameDataset(EncodeK72Payload(R()));
  ASSERT_EQ(WriteDatasetBytes(path, image), TDatasetWriteResult::Ok);

  SetK72Defaults(R());
  R().SerialNo = 5;
  ASSERT_TRUE(form->LoadDatasetFile(path));
  form->ShowRecord();
  EXPECT_EQ(form->sensorList->currentIndex(), 22);
  EXPECT_EQ(form->rangeStartEdit->value(), -100.0);
  EXPECT_EQ(form->outputGroup->ItemIndex(), 5);
  EXPECT_EQ(R().SerialNo, 5u) << "the device information stays";
  EXPECT_TRUE(messages.empty());

  TDeviceRecord other = R();
  other.CodeLo = 2;
  other.CodeHi = 2;
  const QString otherPath = dir.filePath("other.dat");
  ASSERT_EQ(WriteDatasetBytes(otherPath, FrameDataset(EncodeK72Payload(other))),
            TDatasetWriteResult::Ok);
  const TParamSet before = R().Pc;
  EXPECT_FALSE(form->LoadDatasetFile(otherPath));
  EXPECT_EQ(R().MatchState, TMatchState::OtherModel);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Datensatz passt nicht zum Gerät!\n" + otherPath);  // names the file
  EXPECT_EQ(R().Pc.SensorCode, before.SensorCode) << "a refused file changes nothing";
  SetMessageHook(nullptr);
}

TEST_F(K72Window, EveryHelpKeywordHasItsPageInEveryLanguage) {
  int keywords = 0;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const QString keyword = HelpKeyword(w);
    if (keyword.isEmpty()) continue;
    ++keywords;
    ASSERT_TRUE(keyword.startsWith("HTML/k38r72100/")) << keyword.toStdString();
    for (const char* lang : {"de", "en", "fr"}) {
      const QString page =
          QStringLiteral(VESTRIN_HELP_SOURCE_DIR "/") + lang + "/" + keyword.mid(5);
      EXPECT_TRUE(QFile::exists(page)) << page.toStdString();
    }
  }
  EXPECT_GE(keywords, 30);
}

}  // namespace
