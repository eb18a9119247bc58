// The diagnosis of a simulated K38R71400: the output type and error level
// come from the switch word when any switch is ON, else from the
// configuration word, and the live values follow that word.
#include <gtest/gtest.h>

#include <QLabel>

#include "DiagTables.h"
#include "SimProcess.h"
#include "Tools.h"
#include "ToolsTestEnv.h"

namespace {

// 0 ... 100 °C (start code 9, end code 11) on the given output.
QString Word(uint32_t output) { return QString::number(9u << 5 | 11u << 10 | output << 16); }

class K38r71400DiagE2e : public ::testing::Test {
 protected:
  void Start(const QStringList& args) {
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
    forms = std::make_unique<TLastingForms>(sim.portPath());
    ASSERT_TRUE(PrepareDiagnosis(*forms->diag, kRowK38R71400));
    forms->diag->show();
  }
  void TearDown() override {
    if (forms && forms->diag->isVisible()) forms->diag->reject();
    forms.reset();
  }
  SimProcess sim;
  std::unique_ptr<TLastingForms> forms;
};

}  // namespace

TEST_F(K38r71400DiagE2e, ConfigurationWordGivesTheOutput) {
  Start({"--model", "K38R71400", "--primary", "50", "--cold", "22.5", "--config-word", Word(1)});
  TFormDiag& d = *forms->diag;
  ASSERT_TRUE(WaitUntil([&] { return d.mwOut->text() == "12.00 mA (50.0 %)"; }))
      << d.mwOut->text().toStdString();
  EXPECT_EQ(d.mwTemp->text(), "50.0 \u00B0C");
  EXPECT_EQ(d.mwVergl->text(), "22.5 \u00B0C");
  const QString traffic = sim.traffic().join('\n');
  EXPECT_TRUE(traffic.contains("RX fn=03 reg=20 cnt=2"));
  EXPECT_TRUE(traffic.contains("RX fn=03 reg=5004 cnt=2"));
}

TEST_F(K38r71400DiagE2e, SwitchWordRulesWhenAnySwitchIsOn) {
  // Switches: 0 ... 100 °C on 0 ... 10 V (S2-8).
  Start({"--model", "K38R71400", "--primary", "25", "--config-word", Word(1), "--switches",
         Word(2)});
  TFormDiag& d = *forms->diag;
  ASSERT_TRUE(WaitUntil([&] { return d.mwOut->text() == "2.50 V (25.0 %)"; }))
      << d.mwOut->text().toStdString();
}
