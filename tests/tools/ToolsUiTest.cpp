// The windows on their own, without a device: the tick logic of the
// diagnosis, the entry points, the simulation window's remembered position
// and its closing without a running simulation.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

#include "SimulationForm.h"
#include "ToolStrings.h"
#include "Tools.h"
#include "ToolsTestEnv.h"

namespace {

TEST(FormDiagTicks, TwoMissedTicksWithoutPollingBlankTheDisplay) {
  TLastingForms forms{QString()};
  TFormDiag& d = *forms.diag;
  d.mwTemp->setText("21.0 \u00B0C");
  d.mwVergl->setText("20.0 \u00B0C");
  d.mwOut->setText("12.00 mA (50.0 %)");
  d.MissCount = 0;
  d.DiagTimer->Tag = TFormDiag::TTick::Polling;

  // A polling cycle still running at the tick: identify again, keep the values.
  State().ComStep = 8;
  d.DiagTimerTimer();
  EXPECT_EQ(d.MissCount, 1);
  EXPECT_EQ(d.DiagTimer->Tag, TFormDiag::TTick::StartRun);
  EXPECT_EQ(State().ComStep, 0);
  EXPECT_EQ(d.mwTemp->text(), "21.0 \u00B0C");

  // The new run's configuration read is unfinished at the next tick too.
  State().ComStep = 10;
  d.DiagTimerTimer();
  EXPECT_EQ(d.MissCount, 2);
  EXPECT_EQ(d.mwTemp->text(), "-");
  EXPECT_EQ(d.mwVergl->text(), "-");
  EXPECT_EQ(d.mwOut->text(), "-");
  EXPECT_EQ(d.Panel1->palette().color(QPalette::Window), QColor(242, 174, 174));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.LampOn(i));
  EXPECT_EQ(State().ComStep, 0);
  d.DiagTimer->stop();
}

TEST(ToolEntryPoints, DiagnosisWithoutPortEndsWithAMessage) {
  TLastingForms forms{QString()};
  State().SelectedDevice = kRowKR71700;
  forms.Services().ShowDiagnosis(forms.core);  // modal: returns once the window closed
  EXPECT_FALSE(forms.diag->isVisible());
  ASSERT_EQ(forms.messages.size(), 1u);
  EXPECT_EQ(forms.messages[0].Text, DiagStrings()["rsfehlercom"]);
  EXPECT_EQ(forms.diag->ExpectedCodeHi, 6);
  EXPECT_FALSE(forms.modbus->Master().OnResponse);
}

TEST(ToolEntryPoints, SimulationOnlyForModelsThatHaveIt) {
  TLastingForms forms{QString()};
  State().SelectedDevice = kRowK38R71400;
  forms.Services().ShowSimulation(forms.core);  // nothing to show: returns at once
  EXPECT_TRUE(forms.messages.empty());
  State().SelectedDevice = kRowKR71100;
  forms.Services().ShowSimulation(forms.core);
  ASSERT_EQ(forms.messages.size(), 1u);
  EXPECT_EQ(forms.messages[0].Text, SimulationStrings()["rsfehlercom"]);
  EXPECT_EQ(forms.questions, 0);  // nothing was running: no question on closing
}

TEST(SimulationWindow, RemembersItsPosition) {
  TLastingForms forms{QString()};
  {
    QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
    s.setValue("SimX", 123);
    s.setValue("SimY", 77);
  }
  TSimulationForm f(forms.Session(), forms.Services(), forms.core);
  ASSERT_TRUE(PrepareSimulation(f, kRowKR71300));
  f.show();
  EXPECT_EQ(f.pos(), QPoint(123, 77));
  EXPECT_EQ(f.windowTitle(), "Simulation -" + forms.core->StatusPanel1->text());
  f.move(140, 90);
  f.reject();
  EXPECT_FALSE(f.isVisible());
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  EXPECT_EQ(s.value("SimX").toInt(), 140);
  EXPECT_EQ(s.value("SimY").toInt(), 90);
  EXPECT_TRUE(f.ModelName.isEmpty());
}

TEST(SimulationWindow, UnreadablePositionLeavesTheDefault) {
  TLastingForms forms{QString()};
  QPoint centred;
  {
    TSimulationForm f(forms.Session(), forms.Services(), forms.core);
    ASSERT_TRUE(PrepareSimulation(f, kRowKR71300));
    f.show();
    centred = f.pos();
    f.reject();
  }
  {
    QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
    s.setValue("SimX", "left");
    s.setValue("SimY", centred.y() + 33);
  }
  TSimulationForm g(forms.Session(), forms.Services(), forms.core);
  ASSERT_TRUE(PrepareSimulation(g, kRowKR71300));
  g.show();
  EXPECT_EQ(g.pos(), QPoint(centred.x(), centred.y() + 33));
  g.reject();
}

}  // namespace
