// The diagnosis and simulation windows opened from the KR71100 window's
// device menu against the simulated KR71100, with the device working on its
// PC settings and on its DIP switches: each tool shows the values of the set
// the device runs on, and the window takes the master back afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include "DeviceForm.h"
#include "ModelWindows.h"
#include "SimProcess.h"
#include "SimulationForm.h"
#include "ToolsTestEnv.h"

namespace {

struct TToolCase {
  const char* name;
  QStringList simOptions;
  QString diagValue;        // mwTemp once the live value arrived
  QString diagOutput;       // end of mwOut
  TSimButton inputButton;   // the input button the simulation offers
  TSimButton outputButton;  // and the output button
};

class Kr71100Tools : public ::testing::TestWithParam<TToolCase> {};

TEST_P(Kr71100Tools, OpenFromTheDeviceMenuAndShowTheDevicesValues) {
  const TToolCase& c = GetParam();
  SimProcess sim;
  ASSERT_TRUE(sim.start(QStringList{"--model", "KR71100"} + c.simOptions))
      << sim.error().toStdString();
  TLastingForms forms(sim.portPath());
  State().SelectedDevice = kRowKR71100;
  std::unique_ptr<QDialog> window(
      CreateModelWindow(kRowKR71100, forms.Session(), forms.Services(), forms.core));
  auto* model = qobject_cast<TDeviceForm*>(window.get());
  ASSERT_TRUE(model);
  EXPECT_EQ(window->objectName(), "KR71100Form");
  window->show();
  ASSERT_TRUE(WaitUntil([&] { return bool(forms.modbus->Master().OnResponse); }));

  QString value, output;
  QTimer::singleShot(0, [&] {
    WaitUntil([&] { return forms.diag->mwOut->text().endsWith(c.diagOutput); });
    value = forms.diag->mwTemp->text();
    output = forms.diag->mwOut->text();
    forms.diag->reject();
  });
  model->diagnosisAction->trigger();  // modal until the lambda closes it
  EXPECT_EQ(value, c.diagValue);
  EXPECT_TRUE(output.endsWith(c.diagOutput)) << output.toStdString();
  EXPECT_TRUE(forms.messages.empty()) << forms.messages.front().Text.toStdString();
  EXPECT_TRUE(forms.modbus->Master().OnResponse);  // the model window's again
  EXPECT_EQ(State().ComStep, 0);

  bool opened = false, inputShown = false, outputShown = false;
  QTimer::singleShot(0, [&] {
    TSimulationForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TSimulationForm*>(w); f && f->isVisible()) form = f;
    if (!form) return;
    opened = true;
    WaitUntil([&] { return form->SpeedButtonOFF->isEnabled(); });
    inputShown = !form->Button(c.inputButton)->isHidden();
    outputShown = !form->Button(c.outputButton)->isHidden();
    form->reject();
  });
  ASSERT_TRUE(model->simulationAction->isVisible());
  model->simulationAction->trigger();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(inputShown);
  EXPECT_TRUE(outputShown);
  EXPECT_TRUE(forms.modbus->Master().OnResponse);

  // With the master back, the window's own read runs through to the end,
  // the characteristic block included.
  QSignalSpy finished(model, &TDeviceForm::TransferFinished);
  model->loadFromDeviceButton->click();
  ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  EXPECT_EQ(sim.traffic().filter("RX fn=03 reg=5300").size(), 1)
      << sim.traffic().join('\n').toStdString();
  EXPECT_TRUE(forms.modbus->Master().OnResponse);
  window.reset();
}

INSTANTIATE_TEST_SUITE_P(PcAndDipMode, Kr71100Tools,
                         ::testing::Values(
                             // PC settings: Pt 100 0 ... 100 °C on 4 ... 20 mA.
                             TToolCase{"pc",
                                       {"--mode", "pc", "--primary", "25", "--output", "1"},
                                       "25.0 \u00B0C",
                                       "(25.0 %)",
                                       TSimButton::INoC,
                                       TSimButton::OUTmA},
                             // DIP switches: 0 ... 5 kOhm on 0 ... 1000 Ohm and 0 ... 10 V, while
                             // the PC set would be Pt 100 on mA.
                             TToolCase{"dip",
                                       {"--mode", "dip", "--primary", "250", "--dip-sensor", "5",
                                        "--dip-range", "0:1000", "--dip-output", "2"},
                                       "250.0 Ohm",
                                       "(25.0 %)",
                                       TSimButton::INOhm,
                                       TSimButton::OUTV}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
