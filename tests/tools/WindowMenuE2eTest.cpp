// The tools opened the way the user opens them: from the KR71300 window's
// device menu, with the window taking the master back afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "DeviceForm.h"
#include "ModelWindows.h"
#include "SimProcess.h"
#include "SimulationForm.h"
#include "ToolsTestEnv.h"

namespace {

TEST(ToolsFromModelWindow, DiagnosisAndSimulationFromTheDeviceMenu) {
  SimProcess sim;
  ASSERT_TRUE(sim.start({"--model", "KR71300", "--primary", "25", "--output", "1"}))
      << sim.error().toStdString();
  TLastingForms forms(sim.portPath());
  State().SelectedDevice = kRowKR71300;
  std::unique_ptr<QDialog> window(CreateModelWindow(kRowKR71300, forms.Session(), forms.Services(), forms.core));
  auto* model = qobject_cast<TDeviceForm*>(window.get());
  ASSERT_TRUE(model);
  window->show();
  // The window's start-up tick opens the port and installs its handler.
  ASSERT_TRUE(WaitUntil([&] { return bool(forms.modbus->Master().OnResponse); }));

  QString shown;
  QTimer::singleShot(0, [&] {
    WaitUntil([&] { return forms.diag->mwOut->text().endsWith("(25.0 %)"); });
    shown = forms.diag->mwTemp->text();
    forms.diag->reject();
  });
  model->diagnosisAction->trigger();  // modal until the lambda closes it
  EXPECT_EQ(shown, "25.0 \u00B0C");
  EXPECT_TRUE(forms.messages.empty());
  EXPECT_TRUE(forms.modbus->Master().OnResponse);  // the model window's again
  EXPECT_EQ(State().ComStep, 0);

  bool outputShown = false;
  QTimer::singleShot(0, [&] {
    TSimulationForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TSimulationForm*>(w); f && f->isVisible()) form = f;
    if (!form) return;
    WaitUntil([&] { return form->SpeedButtonOFF->isEnabled(); });
    outputShown = !form->SpeedButtonOUTmA->isHidden();
    form->reject();
  });
  model->simulationAction->trigger();
  EXPECT_TRUE(outputShown);
  EXPECT_TRUE(forms.modbus->Master().OnResponse);
  window.reset();
}

}  // namespace
