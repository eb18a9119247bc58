// The K38R71400 window on a session of its own: the new window's word and
// switches, the lists per sensor, the span check, the compensation and error
// items, showing a record (switch word or configuration word), files, the
// terminal hover, the diagram readout and the help pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include "DatasetFile.h"
#include "DipBankPainter.h"
#include "FakeSession.h"
#include "Help.h"
#include "K38r71400Form.h"
#include "K38r71400Record.h"
#include "Messages.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"

namespace {

QString C(int t) { return QString::number(t) + QStringLiteral(" °C"); }

class K38r71400Window : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages.push_back(text); });
    form = std::make_unique<TK38R71400Form>(fake.session, fake.services);
    form->onStartupTick();  // the start-up tick, without waiting for it
  }
  void TearDown() override {
    fake.state.FileModified = false;  // no save prompt on close
    form.reset();
    SetMessageHook(nullptr);
    QLocale::setDefault(QLocale::c());
  }
  // What the user does: a click on an item, a pick from a list.
  void Pick(QComboBox* box, const QString& text) {
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
    emit box->activated(at);
  }
  static QStringList Items(QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
  static QImage Picture(QLabel* l) {
    return l->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  }
  static void Move(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  uint32_t Word() const { return fake.record.DipWord; }

  TFakeSession fake;
  std::unique_ptr<TK38R71400Form> form;
  std::vector<QString> messages;
};

}  // namespace

TEST_F(K38r71400Window, NewWindowShowsWord11552OnItsSwitches) {
  EXPECT_EQ(form->sensorGroup->ItemText(), "Pt 100");
  EXPECT_EQ(form->compensationGroup->ItemText(), "4-Leiter");
  EXPECT_EQ(form->rangeStartList->currentText(), C(0));
  EXPECT_EQ(form->rangeEndList->currentText(), C(100));
  EXPECT_EQ(form->outputGroup->ItemIndex(), 0);
  EXPECT_EQ(form->characteristicGroup->ItemText(), "steigend");
  EXPECT_EQ(form->errorBehaviourGroup->ItemText(), "22 mA");
  EXPECT_EQ(form->ComputeConfigWord(), 11552u);
  EXPECT_EQ(Word(), 11552u);
  // S1: switches 6 and 9 ON; S2: switches 1, 2 and 4 ON; never highlighted.
  EXPECT_EQ(Picture(form->dipS1Picture), RenderDipBank((1u << 5) | (1u << 8)));
  EXPECT_EQ(Picture(form->dipS2Picture), RenderDipBank(1u | 2u | 8u));
  EXPECT_FALSE(fake.state.FileModified);
  EXPECT_FALSE(fake.state.DeviceModified);
  EXPECT_FALSE(form->spanErrorLabel->isVisible());
  // Neither °F nor a simulation for this model.
  EXPECT_FALSE(form->simulationAction->isVisible());
  EXPECT_FALSE(form->fahrenheitAction->isVisible());
  EXPECT_EQ(fake.state.TempUnit, 0);
  EXPECT_FALSE(form->terminalPicture->pixmap().isNull());
  EXPECT_FALSE(form->wiringPicture->pixmap().isNull());
  EXPECT_TRUE(form->DiagramGeometry.Valid);
  EXPECT_TRUE(form->titleLabel->text().startsWith("Temperatur-Messumformer"));
}

TEST_F(K38r71400Window, EveryChoiceStoresTheWordAndMarksTheData) {
  form->errorBehaviourGroup->SetItemIndex(1);
  EXPECT_EQ(Word(), 11552u | 1u << 19);
  EXPECT_TRUE(fake.state.FileModified);
  EXPECT_TRUE(fake.state.DeviceModified);
  form->characteristicGroup->SetItemIndex(1);
  form->compensationGroup->SetItemIndex(2);
  Pick(form->rangeStartList, C(-50));
  EXPECT_EQ(Word(), 2u << 3 | 7u << 5 | 11u << 10 | 1u << 18 | 1u << 19);
  // The tag changes no flag and not the word.
  fake.state.FileModified = fake.state.DeviceModified = false;
  form->tagEdit->setText("TT 14");
  form->onTagEdited();
  EXPECT_FALSE(fake.state.FileModified);
  EXPECT_EQ(FixedTextToString(fake.record.Messstelle), "TT 14");
}

TEST_F(K38r71400Window, NarrowestPtRangeIsValidAndNarrowerBlocksTheButtons) {
  Pick(form->rangeStartList, C(-200));
  Pick(form->rangeEndList, C(-150));
  EXPECT_FALSE(form->spanErrorLabel->isVisibleTo(form.get()));
  EXPECT_TRUE(form->saveInDeviceButton->isEnabled());
  EXPECT_EQ((Word() >> 5) & 0x1F, 1u);
  EXPECT_EQ((Word() >> 10) & 0x3F, 1u);
  Pick(form->rangeStartList, C(-175));
  EXPECT_TRUE(form->spanErrorLabel->isVisibleTo(form.get()));
  EXPECT_EQ(form->spanErrorLabel->text(), "min. Spanne");
  EXPECT_FALSE(form->saveInDeviceButton->isEnabled());
  EXPECT_FALSE(form->saveDatasetButton->isEnabled());
  EXPECT_TRUE(form->saveInDeviceAction->isEnabled()) << "the menu stays usable";
  EXPECT_FALSE(form->rangeStartList->styleSheet().isEmpty());
  Pick(form->rangeStartList, C(-200));
  EXPECT_TRUE(form->rangeStartList->styleSheet().isEmpty());
}

TEST_F(K38r71400Window, Ni100KeepsWhatItHasAndFallsBackToItsFirstEntry) {
  Pick(form->rangeStartList, C(-200));
  form->sensorGroup->SetItemIndex(2);  // Ni 100
  EXPECT_EQ(Items(form->rangeStartList),
            (QStringList{C(-50), C(-25), C(0), C(25), C(50), C(75), C(100), C(125)}));
  EXPECT_EQ(Items(form->rangeEndList).last(), C(175));
  EXPECT_EQ(form->rangeStartList->currentText(), C(-50));
  EXPECT_EQ(form->rangeEndList->currentText(), C(100)) << "kept: the Ni list has it";
  EXPECT_EQ((Word() >> 5) & 0x1F, 7u);
  EXPECT_EQ(Word() & 7, 2u);
}

TEST_F(K38r71400Window, TypeKTopRangeFillsBothCodeFields) {
  form->sensorGroup->SetItemIndex(4);
  Pick(form->rangeStartList, C(1000));
  Pick(form->rangeEndList, C(1375));
  EXPECT_EQ((Word() >> 5) & 0x1F, 31u);
  EXPECT_EQ((Word() >> 10) & 0x3F, 62u);
  EXPECT_EQ(form->compensationGroup->Items(), (QStringList{"intern", "extern", "aus"}));
}

TEST_F(K38r71400Window, CompensationIndexSurvivesTheSensorKind) {
  form->sensorGroup->SetItemIndex(3);
  form->compensationGroup->SetItemIndex(2);
  EXPECT_EQ(form->compensationGroup->ItemText(), "aus");
  form->sensorGroup->SetItemIndex(0);
  EXPECT_EQ(form->compensationGroup->ItemIndex(), 2);
  EXPECT_EQ(form->compensationGroup->ItemText(), "2-Leiter");
}

TEST_F(K38r71400Window, OutputRewritesTheErrorItemsAndKeepsTheChoice) {
  form->errorBehaviourGroup->SetItemIndex(1);
  const std::pair<int, QStringList> cases[] = {
      {1, {"22 mA", "4 mA"}}, {2, {"11 V", "0 V"}}, {3, {"5,5 V", "0 V"}}, {0, {"22 mA", "0 mA"}}};
  for (const auto& [output, items] : cases) {
    form->outputGroup->SetItemIndex(output);
    EXPECT_EQ(form->errorBehaviourGroup->Items(), items) << output;
    EXPECT_EQ(form->errorBehaviourGroup->ItemIndex(), 1);
    EXPECT_EQ((Word() >> 16) & 3, static_cast<uint32_t>(output));
  }
}

TEST_F(K38r71400Window, ShowRecordTakesTheSwitchWordWhenAnySwitchIsOn) {
  // Pt 1000, 3-wire, 50 ... 150 °C, 4 ... 20 mA, falling, low.
  const uint32_t configured = 1u | 1u << 3 | 11u << 5 | 13u << 10 | 1u << 16 | 1u << 18 | 1u << 19;
  // Typ J, "aus", 400 ... 1200 °C, 0 ... 10 V, rising, high.
  const uint32_t switches = 3u | 2u << 3 | 23u << 5 | 55u << 10 | 2u << 16;
  fake.record.Info20 = 0;
  fake.record.DipWord = configured;
  SetFixedText(fake.record.Messstelle, "  TT 7 ");
  form->ShowRecord();
  EXPECT_EQ(form->tagEdit->text(), "TT 7");
  EXPECT_EQ(form->sensorGroup->ItemText(), "Pt 1000");
  EXPECT_EQ(form->compensationGroup->ItemText(), "3-Leiter");
  EXPECT_EQ(form->rangeStartList->currentText(), C(50));
  EXPECT_EQ(form->rangeEndList->currentText(), C(150));
  EXPECT_EQ(form->outputGroup->ItemIndex(), 1);
  EXPECT_EQ(form->characteristicGroup->ItemIndex(), 1);
  EXPECT_EQ(form->errorBehaviourGroup->ItemText(), "4 mA");
  EXPECT_EQ(Word(), configured);
  EXPECT_FALSE(fake.state.FileModified) << "showing changes no flag";
  EXPECT_FALSE(fake.state.DeviceModified);

  fake.record.Info20 = switches;
  form->ShowRecord();
  EXPECT_EQ(form->sensorGroup->ItemText(), "Typ J");
  EXPECT_EQ(form->compensationGroup->ItemText(), "aus");
  EXPECT_EQ(form->rangeStartList->currentText(), C(400));
  EXPECT_EQ(form->rangeEndList->currentText(), C(1200));
  EXPECT_EQ(form->outputGroup->ItemIndex(), 2);
  EXPECT_EQ(form->errorBehaviourGroup->ItemText(), "11 V");
  EXPECT_EQ(form->ComputeConfigWord(), switches);
  EXPECT_EQ(Word(), switches) << "the word on screen is the word a save sends";
}

TEST_F(K38r71400Window, SensorFieldFiveToSevenShowsNoSensor) {
  for (uint32_t sensor : {5u, 6u, 7u}) {
    fake.record.Info20 = 0;
    fake.record.DipWord = sensor | 3u << 3 | 20u << 5 | 40u << 10;
    form->ShowRecord();
    EXPECT_EQ(form->sensorGroup->ItemIndex(), -1) << sensor;
    EXPECT_EQ(form->compensationGroup->ItemIndex(), -1);
    EXPECT_EQ(form->compensationGroup->Items(),
              (QStringList{"4-Leiter", "3-Leiter", "2-Leiter"}));
    EXPECT_EQ(Items(form->rangeStartList), QStringList{C(0)});
    EXPECT_EQ(Items(form->rangeEndList), QStringList{C(100)});
    EXPECT_EQ(form->ComputeConfigWord(), 9u << 5 | 11u << 10);
  }
}

TEST_F(K38r71400Window, FilesRoundTripAndForeignFilesAreRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [&](const QString& name, const std::vector<uint8_t>& bytes) {
    const QString path = dir.filePath(name);
    EXPECT_EQ(WriteDatasetBytes(path, bytes), TDatasetWriteResult::Ok);
    return path;
  };
  TDeviceRecord stored;
  SetK38r71400Defaults(stored);
  stored.DipWord = 4u | 62u << 10 | 31u << 5;
  SetFixedText(stored.Messstelle, "OVEN 3");
  stored.SerialNo = 999;  // not taken from a file
  const QString good = write("good.dat", FrameDataset(EncodeK38r71400Payload(stored)));
  fake.record.SerialNo = 1234;
  ASSERT_TRUE(form->LoadDatasetFile(good));
  form->ShowRecord();
  EXPECT_EQ(form->sensorGroup->ItemText(), "Typ K");
  EXPECT_EQ(form->rangeEndList->currentText(), C(1375));
  EXPECT_EQ(form->tagEdit->text(), "OVEN 3");
  EXPECT_EQ(fake.record.SerialNo, 1234u);
  EXPECT_EQ(fake.state.CurrentFile, good);
  EXPECT_TRUE(messages.empty());

  TDeviceRecord other = stored;
  other.CodeLo = 2;
  other.CodeHi = 2;
  std::vector<uint8_t> shortFile = FrameDataset(EncodeK38r71400Payload(stored));
  shortFile.pop_back();
  const std::pair<QString, QString> refused[] = {
      {write("kr71300.dat", FrameDataset(EncodeK38r71400Payload(other))),
       QString::fromUtf8("Datensatz passt nicht zum Gerät!")},
      {write("short.dat", shortFile), "Datei fehlerhaft!"},
      {dir.filePath("missing.dat"), "Fehler beim Lesen der Datei!"},
  };
  for (const auto& [path, message] : refused) {
    messages.clear();
    EXPECT_FALSE(form->LoadDatasetFile(path));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], message + '\n' + path);  // names the file
  }
  EXPECT_EQ(fake.record.MatchState, TMatchState::OtherModel) << "set by the other model's file";
  EXPECT_EQ(fake.record.DipWord, Word());
}

TEST_F(K38r71400Window, TerminalHoverNamesTheEightTerminals) {
  const std::pair<QPoint, QString> cases[] = {
      {{30, 10}, "(8) Hilfsenergie -"}, {{46, 7}, "(7) Hilfsenergie +"},
      {{93, 41}, "(6) Ausgang -"},      {{123, 20}, "(5) Ausgang +"},
      {{24, 110}, "(4) Eingang"},       {{94, 140}, "(1) Eingang"},
      {{60, 70}, ""},                   {{45, 120}, "(4) Eingang"},
  };
  for (const auto& [pos, hint] : cases) {
    Move(form->terminalPicture, pos);
    EXPECT_EQ(form->terminalPicture->toolTip(), hint) << pos.x() << "," << pos.y();
    EXPECT_TRUE(form->terminalHighlight->isVisibleTo(form.get()));
  }
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(form->terminalPicture, &leave);
  EXPECT_FALSE(form->terminalHighlight->isVisibleTo(form.get()));
}

TEST_F(K38r71400Window, DiagramReadoutNamesTemperatureAndOutput) {
  QLocale::setDefault(QLocale(QLocale::German));
  form->outputGroup->SetItemIndex(1);
  Move(form->diagramPicture, {167, 60});
  EXPECT_EQ(form->readoutLabel->text(), QString::fromUtf8("Temp: 50 °C - Ausgang: 12,00 mA"));
  Move(form->diagramPicture, {10, 60});
  EXPECT_TRUE(form->readoutLabel->text().isEmpty());
}

TEST_F(K38r71400Window, LanguageSwitchTranslatesItemsAndKeepsTheChoices) {
  form->sensorGroup->SetItemIndex(3);
  form->compensationGroup->SetItemIndex(1);
  const uint32_t word = Word();
  fake.state.Language = "en_EN";
  form->ApplyLanguage();
  EXPECT_EQ(form->sensorGroup->ItemText(), "Type J");
  EXPECT_EQ(form->compensationGroup->ItemText(), "external");
  EXPECT_EQ(form->sensorGroup->title(), " Sensor ");
  EXPECT_EQ(form->rangeBox->title(), " Temperature range ");
  EXPECT_EQ(Word(), word);
  fake.state.Language = "de_DE";
  form->ApplyLanguage();
}

TEST_F(K38r71400Window, EveryHelpKeywordHasItsPageInEveryLanguage) {
  QSet<QString> topics;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const QString keyword = HelpKeyword(w);
    if (keyword.isEmpty()) continue;
    ASSERT_TRUE(keyword.startsWith("HTML/k38r71400/")) << keyword.toStdString();
    topics.insert(keyword);
    for (const char* lang : {"de", "en", "fr"}) {
      const QString page =
          QStringLiteral(VESTRIN_HELP_SOURCE_DIR "/") + lang + "/" + keyword.mid(5);
      EXPECT_TRUE(QFile::exists(page)) << page.toStdString();
    }
  }
  EXPECT_EQ(topics.size(), 16);
}
// Fixed layout, texts in three languages: each range caption stays inside
// its group, below the group's title and above its list.
TEST_F(K38r71400Window, RangeCaptionsFitTheirRoomInEveryLanguage) {
  for (const char* lang : {"de_DE", "en_EN", "fr_FR"}) {
    fake.state.Language = lang;
    form->ApplyLanguage();
    for (auto [label, list] : {std::pair{form->rangeStartLabel, form->rangeStartList},
                               std::pair{form->rangeEndLabel, form->rangeEndList}}) {
      const std::string what = std::string(lang) + ": " + label->text().toStdString();
      EXPECT_LE(label->geometry().right(), form->rangeBox->width()) << what;
      EXPECT_LT(label->geometry().bottom(), list->y()) << what;
      EXPECT_GE(label->y(), 14) << what;
    }
    for (QPushButton* b : {form->openFileButton, form->saveDatasetButton, form->loadFromDeviceButton, form->saveInDeviceButton})
      EXPECT_LE(b->sizeHint().width(), b->width()) << lang << b->text().toStdString();
  }
  fake.state.Language = "de_DE";
  form->ApplyLanguage();
}

// The groups are fixed in size: each radio button keeps the height it needs,
// stays inside its group below the title, and leaves room to the next one
// (buttons that touch read as one and take each other's clicks).
TEST_F(K38r71400Window, RadioButtonsHaveRoomBetweenThem) {
  form->show();
  QCoreApplication::processEvents();
  for (TRadioGroup* g : {form->sensorGroup, form->compensationGroup, form->outputGroup,
                         form->characteristicGroup, form->errorBehaviourGroup}) {
    g->layout()->activate();
    const QRect inside = g->contentsRect();
    for (int i = 0; i < g->Count(); ++i) {
      const QRect b = g->Button(i)->geometry();
      const std::string what = g->objectName().toStdString() + " " + std::to_string(i);
      EXPECT_GE(b.height(), g->Button(i)->sizeHint().height()) << what;
      EXPECT_TRUE(inside.contains(b)) << what;
      if (i > 0) {
        EXPECT_GE(b.top() - g->Button(i - 1)->geometry().bottom(), 3) << what;
      }
    }
  }
}
