// The diagnosis window against the simulated transmitter: identification,
// configuration reads, polling, lamps and panel, refusal of a foreign model,
// a missing or vanishing device, and °F.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPalette>

#include "DiagTables.h"
#include "SimProcess.h"
#include "ToolStrings.h"
#include "Tools.h"
#include "ToolsTestEnv.h"

namespace {

QColor PanelColor(const TFormDiag& d) { return d.Panel1->palette().color(QPalette::Window); }
const QColor kGreen(174, 242, 187);
const QColor kRed(242, 174, 174);

class DiagE2eTest : public ::testing::Test {
 protected:
  void Start(const QStringList& args) {
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
    forms = std::make_unique<TLastingForms>(sim.portPath());
  }
  // Shows the diagnosis the way the window of device-table row `row` does.
  void Open(int row) {
    ASSERT_TRUE(PrepareDiagnosis(*forms->diag, row));
    forms->diag->show();
  }
  int Count(const QString& text) const {
    int n = 0;
    for (const QString& line : sim.traffic())
      n += line.startsWith("RX") && line.contains(text) ? 1 : 0;
    return n;
  }
  void TearDown() override {
    if (forms && forms->diag->isVisible()) forms->diag->reject();
    forms.reset();
  }

  SimProcess sim;
  std::unique_ptr<TLastingForms> forms;
};

TEST_F(DiagE2eTest, Kr71300PollsValuesAndFollowsTheStatusWord) {
  Start({"--model", "KR71300", "--primary", "50", "--cold", "22.5", "--output", "1", "--set",
         "5207=3"});
  Open(kRowKR71300);
  TFormDiag& d = *forms->diag;
  EXPECT_EQ(d.mwTemp->text(), "(" + sim.portPath() + ")");
  EXPECT_TRUE(d.windowTitle().endsWith("- " + sim.portPath())) << d.windowTitle().toStdString();

  ASSERT_TRUE(WaitUntil([&] { return d.mwOut->text() == "12.00 mA (50.0 %)"; }))
      << d.mwOut->text().toStdString();
  EXPECT_EQ(d.mwTemp->text(), "50.0 \u00B0C");
  EXPECT_EQ(d.mwVergl->text(), "22.5 \u00B0C");
  EXPECT_EQ(d.Label4->text(), "Firmware:  03.1.2");
  EXPECT_EQ(PanelColor(d), kGreen);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.LampOn(i)) << i;
  EXPECT_EQ(d.Steps.OutputType, 1);
  EXPECT_EQ(d.Steps.ErrorMode, 3);
  // The configuration of the PC set, read once per run, before the polling.
  EXPECT_EQ(Count("fn=03 reg=5100 cnt=2"), 1);
  EXPECT_EQ(Count("fn=03 reg=5200 cnt=1"), 1);
  EXPECT_EQ(Count("fn=03 reg=5207 cnt=1"), 1);
  EXPECT_GE(Count("fn=03 reg=0 cnt=4"), 1);
  EXPECT_GE(Count("fn=03 reg=17 cnt=1"), 1);

  // Output held at its error value: error mode 3 of 4-20 mA is 20 mA.
  ASSERT_TRUE(sim.control("status 0x4000"));
  ASSERT_TRUE(WaitUntil([&] { return d.mwOut->text() == "20.00 mA (ERROROUT)"; }))
      << d.mwOut->text().toStdString();
  EXPECT_EQ(PanelColor(d), kRed);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.LampOn(i)) << i;

  ASSERT_TRUE(sim.control("status 0x0006"));  // sensor break
  ASSERT_TRUE(WaitUntil([&] { return d.LampOn(1) && d.mwOut->text() == "12.00 mA (50.0 %)"; }));
  EXPECT_FALSE(d.LampOn(0));
  EXPECT_EQ(PanelColor(d), kRed);

  ASSERT_TRUE(sim.control("status 0"));
  ASSERT_TRUE(WaitUntil([&] { return PanelColor(d) == kGreen && !d.LampOn(1); }));
  EXPECT_TRUE(forms->messages.empty());

  // Closing gives the master back without a handler and nothing in flight.
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(State().ComStep, 0);
  EXPECT_FALSE(forms->modbus->Master().OnResponse);
  EXPECT_TRUE(d.ModelName.isEmpty());
}

TEST_F(DiagE2eTest, FahrenheitConvertsTemperaturesOnly) {
  Start({"--model", "KR71300", "--primary", "100", "--cold", "20", "--output", "0"});
  State().TempUnit = 1;
  Open(kRowKR71300);
  TFormDiag& d = *forms->diag;
  ASSERT_TRUE(WaitUntil([&] { return d.mwTemp->text() == "212.0 \u00B0F"; }))
      << d.mwTemp->text().toStdString();
  EXPECT_EQ(d.mwVergl->text(), "68.0 \u00B0F");
  ASSERT_TRUE(WaitUntil([&] { return d.mwOut->text() == "20.00 mA (100.0 %)"; }))
      << d.mwOut->text().toStdString();
}

TEST_F(DiagE2eTest, ForeignModelIsRefused) {
  // A KR71300 on the line while the KR71500 window asks.
  Start({"--model", "KR71300"});
  DiagStrings().Translate("de_DE");
  Open(kRowKR71500);
  ASSERT_TRUE(WaitUntil([&] { return !forms->diag->isVisible(); }));
  ASSERT_EQ(forms->messages.size(), 1u);
  EXPECT_EQ(forms->messages[0].Text, DiagStrings()["rsfehlerdiagunzulaessig"]);
  EXPECT_TRUE(forms->messages[0].Text.startsWith(QString::fromUtf8("Diagnose unzulässig")));
  EXPECT_EQ(Count("reg=5100"), 0);  // nothing read beyond the identification
  EXPECT_FALSE(forms->modbus->Master().OnResponse);
}

TEST_F(DiagE2eTest, SpecialBuildWithExtensionOneIsRefused) {
  Start({"--model", "KR71300", "--ext", "0x0100"});
  Open(kRowKR71300);
  ASSERT_TRUE(WaitUntil([&] { return !forms->diag->isVisible(); }));
  ASSERT_EQ(forms->messages.size(), 1u);
  EXPECT_EQ(forms->messages[0].Text, DiagStrings()["rsfehlerdiagunzulaessig"]);
}

TEST_F(DiagE2eTest, SilentDeviceGivesNoCommunicationInTheUsersLanguage) {
  Start({"--model", "KR71300", "--silent"});
  State().Language = QStringLiteral("en_EN");
  Open(kRowKR71300);
  ASSERT_TRUE(WaitUntil([&] { return !forms->diag->isVisible(); }));
  ASSERT_EQ(forms->messages.size(), 1u);
  EXPECT_EQ(forms->messages[0].Text, "Error:\nno communication with this device.");
  EXPECT_EQ(forms->diag->windowTitle(), "Diagnostics - " + sim.portPath());
}

TEST_F(DiagE2eTest, DeviceThatStopsAnsweringBlanksTheDisplayAndCloses) {
  Start({"--model", "KR71300", "--primary", "40", "--output", "1"});
  Open(kRowKR71300);
  TFormDiag& d = *forms->diag;
  ASSERT_TRUE(WaitUntil([&] { return d.mwOut->text().endsWith("(40.0 %)"); }))
      << d.mwOut->text().toStdString();
  ASSERT_TRUE(sim.control("silent on"));
  // A tick finds the cycle unfinished, the next one's identification fails.
  ASSERT_TRUE(WaitUntil([&] { return !d.isVisible(); }));
  ASSERT_EQ(forms->messages.size(), 1u);
  EXPECT_EQ(forms->messages[0].Text, DiagStrings()["rsfehlercom"]);
  EXPECT_EQ(forms->messages[0].TempShown, "-");  // blanked before the message
  EXPECT_EQ(d.mwOut->text(), "-");
  EXPECT_EQ(PanelColor(d), kRed);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.LampOn(i));
  EXPECT_EQ(State().ComStep, 0);
}

TEST(DiagE2eNoPort, WithoutAPortTheWindowSaysNoCommunication) {
  TLastingForms forms{QString()};
  ASSERT_TRUE(PrepareDiagnosis(*forms.diag, kRowKR71300));
  EXPECT_EQ(forms.diag->mwTemp->text(), "");
  forms.diag->show();
  ASSERT_TRUE(WaitUntil([&] { return !forms.diag->isVisible(); }));
  ASSERT_EQ(forms.messages.size(), 1u);
  EXPECT_EQ(forms.messages[0].Text, DiagStrings()["rsfehlercom"]);
}

}  // namespace

TEST_F(DiagE2eTest, RefusedErrorModeStillPollsAndShowsTheErrorValueAsDash) {
  Start({"--model", "KR71300", "--primary", "50", "--output", "1", "--exception", "5207:2"});
  Open(kRowKR71300);
  TFormDiag& d = *forms->diag;
  ASSERT_TRUE(WaitUntil([&] { return d.mwOut->text() == "12.00 mA (50.0 %)"; }))
      << d.mwOut->text().toStdString();
  EXPECT_EQ(d.mwTemp->text(), "50.0 \u00B0C");
  // Without the error mode the size of the error value is unknown.
  ASSERT_TRUE(sim.control("status 0x4000"));
  ASSERT_TRUE(WaitUntil([&] { return d.mwOut->text() == "-"; })) << d.mwOut->text().toStdString();
  EXPECT_EQ(d.mwTemp->text(), "50.0 \u00B0C");
  // One identification and one configuration read, then polling.
  EXPECT_EQ(Count("fn=03 reg=5207 cnt=1"), 1);
  EXPECT_EQ(Count("fn=03 reg=3000"), 1);
  EXPECT_TRUE(forms->messages.empty());
}

TEST_F(DiagE2eTest, DeviceAnsweringAsAnotherSlaveGivesNoCommunication) {
  Start({"--model", "KR71300", "--answer-address", "69"});
  State().Language = QStringLiteral("en_EN");
  Open(kRowKR71300);
  ASSERT_TRUE(WaitUntil([&] { return !forms->diag->isVisible(); }));
  ASSERT_EQ(forms->messages.size(), 1u);
  EXPECT_EQ(forms->messages[0].Text, "Error:\nno communication with this device.");
  EXPECT_EQ(forms->diag->mwTemp->text(), "-");
  EXPECT_EQ(State().ComStep, 0);
  EXPECT_FALSE(forms->modbus->Master().OnResponse);
}
