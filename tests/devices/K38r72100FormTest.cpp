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
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "DatasetFile.h"
#include "FakeSession.h"
#include "Messages.h"
#include "Help.h"
#include "K38r72100Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"

namespace {

class K38Window : public ::testing::Test {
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
    form->SensorComboBox->setCurrentIndex(row);
    form->onSensorChanged();
  }
  void SetRange(double start, double end) {
    form->AnfangFloatSpinEdit->setValue(start);
    form->EndFloatSpinEdit->setValue(end);
  }
  QStringList ConnectionItems() const {
    QStringList l;
    for (int i = 0; i < form->KompensationComboBox->count(); ++i)
      l << form->KompensationComboBox->itemText(i);
    return l;
  }
  bool SaveEnabled() const {
    return form->PutButton->isEnabled() && form->SaveButton->isEnabled() &&
           form->MenuDeviceLoad->isEnabled() && form->MenuDeviceSave->isEnabled();
  }
  TDeviceRecord& R() { return fake.record; }

  TFakeSession fake;
  std::unique_ptr<TK38R72100Form> form;
};

TEST_F(K38Window, StartsWithPt100AndTheDefaultRange) {
  EXPECT_EQ(form->SensorComboBox->count(), 46);
  EXPECT_EQ(form->SensorComboBox->currentText(), "Pt 100");
  EXPECT_EQ(ConnectionItems(), (QStringList{"4-Leiter", "3-Leiter", "2-Leiter"}));
  EXPECT_EQ(form->AnfangFloatSpinEdit->value(), 0.0);
  EXPECT_EQ(form->EndFloatSpinEdit->value(), 100.0);
  EXPECT_EQ(R().Pc.EndTemp, 100.0f);
  EXPECT_FALSE(fake.state.FileModified);
  EXPECT_FALSE(form->MenuItem19->isVisible()) << "no °F";
  EXPECT_TRUE(form->MenuDeviceDiag->isVisible());
  EXPECT_TRUE(form->MenuItem13->isVisible()) << "simulation entry";
  EXPECT_FALSE(form->MenuItem15->isVisible());
  EXPECT_TRUE(SaveEnabled());
}

TEST_F(K38Window, PotentiometerAndMillivoltForceTheirCodesAndLimits) {
  SelectSensor(20);  // Potentiometer
  EXPECT_EQ(ConnectionItems(), QStringList{"3-Leiter"});
  EXPECT_EQ(R().Pc.Connection, 1);
  EXPECT_EQ(R().Pc.SensorCode, 8);
  EXPECT_EQ(form->Label139->text(), "%");
  EXPECT_EQ(form->SpanError->text(), "min. Spanne = 10 % !");

  SelectSensor(22);  // ±125 mV
  EXPECT_EQ(ConnectionItems(), QStringList{"2-Leiter"});
  EXPECT_EQ(R().Pc.Connection, 2);
  EXPECT_EQ(form->AnfangFloatSpinEdit->minimum(), -125.0);
  EXPECT_EQ(form->AnfangFloatSpinEdit->maximum(), 120.0);
  EXPECT_EQ(form->EndFloatSpinEdit->minimum(), -120.0);
  EXPECT_EQ(form->EndFloatSpinEdit->maximum(), 125.0);
  // The range 0 ... 100 fits into ±125 mV and is kept.
  EXPECT_EQ(R().Pc.StartTemp, 0.0f);
  EXPECT_EQ(R().Pc.EndTemp, 100.0f);
  EXPECT_TRUE(fake.state.FileModified);
}

TEST_F(K38Window, ManualCompensationBecomesFourWireOnPt100) {
  SelectSensor(13);  // type K
  EXPECT_EQ(form->Label3->text(), "Kompensation");
  form->KompensationComboBox->setCurrentIndex(3);
  form->onConnectionChanged();
  EXPECT_EQ(R().Pc.Connection, 3);
  EXPECT_TRUE(form->EditManTemp->isVisibleTo(form->Client));
  EXPECT_FALSE(form->EditOfs2Wire->isVisibleTo(form->Client));
  SelectSensor(0);
  EXPECT_EQ(form->KompensationComboBox->currentIndex(), 0);
  EXPECT_EQ(R().Pc.Connection, 0);
  EXPECT_FALSE(form->EditManTemp->isVisibleTo(form->Client));
  form->KompensationComboBox->setCurrentIndex(2);
  form->onConnectionChanged();
  EXPECT_TRUE(form->EditOfs2Wire->isVisibleTo(form->Client)) << "2-wire shows the line resistance";
}

TEST_F(K38Window, SpanExactlyAtTheMinimumIsValidAndATenthLessIsNot) {
  SetRange(10.0, 60.0);
  EXPECT_FALSE(form->SpanError->isVisibleTo(form->Client));
  EXPECT_TRUE(SaveEnabled());
  SetRange(10.0, 59.9);
  EXPECT_TRUE(form->SpanError->isVisibleTo(form->Client));
  EXPECT_EQ(form->SpanError->text(), QString::fromUtf8("min. Spanne = 50 °C !"));
  EXPECT_FALSE(form->PutButton->isEnabled());
  EXPECT_FALSE(form->SaveButton->isEnabled());
  EXPECT_FALSE(form->MenuDeviceLoad->isEnabled());
  EXPECT_FALSE(form->MenuDeviceSave->isEnabled());
  EXPECT_EQ(R().Pc.EndTemp, 59.9f);
}

TEST_F(K38Window, ShowRecordClampsIntoTheSensorsLimitsAndStoresTheClampedValues) {
  SetK38Defaults(R());
  R().Pc.SensorCode = 2;  // Ni 100: -50 ... 180
  R().Pc.StartTemp = -200.0f;
  R().Pc.EndTemp = 850.0f;
  R().Pc.Ofs2Wire = 1.25f;
  SetFixedText(R().Messstelle, " TT-5 ");
  fake.state.FileModified = false;
  fake.state.DeviceModified = true;
  form->ShowRecord();
  EXPECT_EQ(form->SensorComboBox->currentIndex(), 4);
  EXPECT_EQ(form->AnfangFloatSpinEdit->value(), -50.0);
  EXPECT_EQ(form->EndFloatSpinEdit->value(), 180.0);
  EXPECT_EQ(R().Pc.StartTemp, -50.0f);
  EXPECT_EQ(R().Pc.EndTemp, 180.0f);
  EXPECT_EQ(R().Pc.Ofs2Wire, 1.25f);
  EXPECT_EQ(form->EditOfs2Wire->text(), "1.3") << "one decimal";
  EXPECT_EQ(form->EditMessStelle->text(), "TT-5");
  EXPECT_FALSE(fake.state.FileModified) << "showing a record keeps the flags";
  EXPECT_TRUE(fake.state.DeviceModified);
}

struct UnknownCase {
  uint8_t sensor, output;
  int sensorRow, outputItem;
  uint8_t storedSensor, storedOutput;
};

class K38UnknownCodes : public K38Window, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(K38UnknownCodes, ShowADefinedState) {
  const UnknownCase& c = GetParam();
  SetK38Defaults(R());
  R().Pc.SensorCode = c.sensor;
  R().Pc.Ausgang = c.output;
  form->ShowRecord();
  EXPECT_EQ(form->SensorComboBox->currentIndex(), c.sensorRow);
  EXPECT_EQ(form->AusgangRadioGroup->ItemIndex(), c.outputItem);
  EXPECT_EQ(R().Pc.SensorCode, c.storedSensor);
  EXPECT_EQ(R().Pc.Ausgang, c.storedOutput);
  EXPECT_TRUE(form->DiagramGeometry.Valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, K38UnknownCodes,
                         ::testing::Values(UnknownCase{99, 9, 0, 0, 0, 0},
                                           UnknownCase{5, 15, 0, 0, 0, 0},
                                           UnknownCase{47, 0x13, 45, 3, 47, 3},
                                           UnknownCase{48, 8, 21, 0, 48, 0}));

TEST_F(K38Window, OutputThreeHasTheHalfVoltErrorItemsAndItsReadoutScale) {
  form->AusgangRadioGroup->SetItemIndex(3);
  EXPECT_EQ(R().Pc.Ausgang, 3);
  EXPECT_EQ(form->FehlerRadioGroup->Items(), (QStringList{"5,5 V", "0 V"}));
  EXPECT_DOUBLE_EQ(form->DiagramGeometry.Scale, 0.05);
  // The right edge of the plot holds 100 %: 5 V.
  QMouseEvent move(QEvent::MouseMove, QPointF(280, 60), QPointF(280, 60), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->DiagrammImage, &move);
  EXPECT_TRUE(form->ValueLabel->text().startsWith("Temp: ")) << form->ValueLabel->text().toStdString();
  EXPECT_TRUE(form->ValueLabel->text().endsWith(" V")) << form->ValueLabel->text().toStdString();
  SelectSensor(22);
  QCoreApplication::sendEvent(form->DiagrammImage, &move);
  EXPECT_TRUE(form->ValueLabel->text().startsWith("Input: ")) << form->ValueLabel->text().toStdString();
  EXPECT_TRUE(form->ValueLabel->text().contains(" mV")) << form->ValueLabel->text().toStdString();
}

TEST_F(K38Window, LineEditsTakeNumbersAndTreatTextAsZero) {
  form->EditOfs2Wire->setText("2.5");
  EXPECT_EQ(R().Pc.Ofs2Wire, 2.5f);
  form->EditManTemp->setText("abc");
  EXPECT_EQ(R().Pc.ManTemp, 0.0f);
  fake.state.FileModified = false;
  form->EditManTemp->setText("12");
  EXPECT_EQ(R().Pc.ManTemp, 12.0f);
  EXPECT_FALSE(fake.state.FileModified) << "these edits leave the flags alone";
}

TEST_F(K38Window, TerminalHoverNamesTheTerminal) {
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 10), QPointF(30, 10), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->Image1, &move);
  EXPECT_EQ(form->Image1->toolTip(), "(8) Hilfsenergie -");
  EXPECT_TRUE(form->Image1Overlay->isVisibleTo(form->Client));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(form->Image1, &leave);
  EXPECT_FALSE(form->Image1Overlay->isVisibleTo(form->Client));
}

TEST_F(K38Window, ReportRowsFollowTheWindow) {
  SelectSensor(13);  // type K, manual compensation
  form->KompensationComboBox->setCurrentIndex(3);
  form->onConnectionChanged();
  form->EditManTemp->setText("21.5");
  SetRange(-50.0, 1200.0);
  form->AusgangRadioGroup->SetItemIndex(7);
  R().SerialNo = 42;
  R().Firmware = 0x0312;
  const TReportPage page = form->BuildReportPage();
  QStringList rows;
  for (const TReportRow& row : page.Rows) rows << row.Label + "|" + row.Value;
  EXPECT_TRUE(form->Label1->text().startsWith("Universal-Messumformer"));
  EXPECT_EQ(rows.join('\n').toStdString(), (QStringList{
                      "Messstellennummer|_____________________________",
                      "|",
                      QString::fromUtf8("Gerät:|") + form->Label1->text(),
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
                  }).join('\n').toStdString());
  EXPECT_FALSE(page.ShowDip);
}

TEST_F(K38Window, DatasetFileRoundTripAndAFileOfAnotherModel) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::vector<QString> messages;
  SetMessageHook([&](const QString& text, QMessageBox::Icon) { messages.push_back(text); });
  SelectSensor(22);
  SetRange(-100.0, 100.0);
  form->AusgangRadioGroup->SetItemIndex(5);
  const QString path = dir.filePath("k38.dat");
  const std::vector<uint8_t> image = FrameDataset(EncodeK38Payload(R()));
  ASSERT_EQ(WriteDatasetBytes(path, image), TDatasetWriteResult::Ok);

  SetK38Defaults(R());
  R().SerialNo = 5;
  ASSERT_TRUE(form->LoadDatasetFile(path));
  form->ShowRecord();
  EXPECT_EQ(form->SensorComboBox->currentIndex(), 22);
  EXPECT_EQ(form->AnfangFloatSpinEdit->value(), -100.0);
  EXPECT_EQ(form->AusgangRadioGroup->ItemIndex(), 5);
  EXPECT_EQ(R().SerialNo, 5u) << "the device information stays";
  EXPECT_TRUE(messages.empty());

  TDeviceRecord other = R();
  other.CodeLo = 2;
  other.CodeHi = 2;
  const QString otherPath = dir.filePath("other.dat");
  ASSERT_EQ(WriteDatasetBytes(otherPath, FrameDataset(EncodeK38Payload(other))),
            TDatasetWriteResult::Ok);
  const TParamSet before = R().Pc;
  EXPECT_FALSE(form->LoadDatasetFile(otherPath));
  EXPECT_EQ(R().MatchState, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Datensatz passt nicht zum Gerät!");
  EXPECT_EQ(R().Pc.SensorCode, before.SensorCode) << "a refused file changes nothing";
  SetMessageHook(nullptr);
}

TEST_F(K38Window, EveryHelpKeywordHasItsPageInEveryLanguage) {
  int keywords = 0;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const QString keyword = HelpKeyword(w);
    if (keyword.isEmpty()) continue;
    ++keywords;
    ASSERT_TRUE(keyword.startsWith("HTML/k38r72100/")) << keyword.toStdString();
    for (const char* lang : {"de", "en", "fr"}) {
      const QString page = QStringLiteral(VESTRIN_HELP_SOURCE_DIR "/") + lang + "/" + keyword.mid(5);
      EXPECT_TRUE(QFile::exists(page)) << page.toStdString();
    }
  }
  EXPECT_GE(keywords, 30);
}

}  // namespace
