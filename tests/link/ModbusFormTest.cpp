// The communication settings window with a scripted port behind it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "DeviceRecord.h"
#include "DeviceSession.h"
#include "FakeComPort.h"
#include "LinkTestEnv.h"
#include "LinkTestUtil.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "ProgramState.h"

namespace {

class ModbusFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateSettings();
    State().Reset();
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages << text; });
  }
  void TearDown() override { SetMessageHook(nullptr); }
  // A window over the fake port, created after the test's settings and
  // environment are in place (its creation loads the settings).
  std::unique_ptr<TModbusForm> MakeForm() {
    auto form = std::make_unique<TModbusForm>(session);
    port = new TFakeComPort;
    form->SetComPort(port);
    return form;
  }
  void Choose(TModbusForm& form, const QString& entry) {
    form.FormActivate();
    const int i = form.ComboBoxPort->findText(entry);
    ASSERT_GE(i, 0) << entry.toStdString();
    form.ComboBoxPort->setCurrentIndex(i);
  }
  ScopedEnv extra{"VESTRIN_EXTRA_PORTS", "COM11, /dev/pts/77 ,,COM3"};
  ScopedEnv forced{"VESTRIN_PORT", ""};
  TDeviceSession session{State(), DeviceRecord()};
  TFakeComPort* port = nullptr;
  QStringList messages;
};

TEST_F(ModbusFormTest, PortListEndsWithTheExtraPortsInTheirOrder) {
  auto form = MakeForm();
  const QString list = form->EnumeratePorts();
  EXPECT_TRUE(list.endsWith("COM11,/dev/pts/77,COM3")) << list.toStdString();
  form->FormActivate();
  EXPECT_EQ(form->ComboBoxPort->itemText(0), "-");
  EXPECT_EQ(form->ComboBoxPort->count(), list.split(',').size() + 1);
}

TEST_F(ModbusFormTest, RememberedPortIsKeptOnlyWhenPresentByItsWholeName) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {{"COM1", "-"},   {"COM11", "COM11"}, {"/dev/pts/77", "/dev/pts/77"},
                        {"pts/77", "-"}, {"OM3", "-"},       {"", "-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Store("Port", c.stored);
    auto form = MakeForm();
    EXPECT_EQ(form->PortName, c.expected);
    // The settings keep the remembered port until the next OK.
    EXPECT_EQ(StoredValue("Port").toString(), c.stored);
  }
}

TEST_F(ModbusFormTest, StoredFlagsAreReadAsNumbersOrWords) {
  auto form = MakeForm();
  EXPECT_TRUE(form->CheckBox1->isChecked());  // default when absent
  EXPECT_FALSE(State().ComConfirmed);
  Store("COMdialog", "false");
  Store("COMconfirmed", "1");
  form->LoadComSettings();
  EXPECT_FALSE(form->CheckBox1->isChecked());
  EXPECT_TRUE(State().ComConfirmed);
  Store("COMdialog", 1);
  Store("COMconfirmed", "false");
  form->LoadComSettings();
  EXPECT_TRUE(form->CheckBox1->isChecked());
  EXPECT_FALSE(State().ComConfirmed);
}

TEST_F(ModbusFormTest, FrameGapOnlyIsReadAndNeverWritten) {
  auto form = MakeForm();
  EXPECT_FALSE(form->Master().FrameGapOnly);  // default when absent
  for (const QVariant& on : {QVariant(1), QVariant("1"), QVariant("true")}) {
    Store("FrameGapOnly", on);
    form->LoadComSettings();
    EXPECT_TRUE(form->Master().FrameGapOnly) << on.toString().toStdString();
  }
  for (const QVariant& off : {QVariant(0), QVariant("false"), QVariant("yes please")}) {
    Store("FrameGapOnly", off);
    form->LoadComSettings();
    EXPECT_FALSE(form->Master().FrameGapOnly) << off.toString().toStdString();
  }
  // Confirming the window stores the port choice, not this value.
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN")).remove("FrameGapOnly");
  Choose(*form, "-");
  form->OKButtonClick();
  EXPECT_FALSE(StoredValue("FrameGapOnly").isValid());
}

// On unless stored off; the window's OK stores the box, its Cancel keeps
// the setting as it was.
TEST_F(ModbusFormTest, VerifyAfterWriteIsOnByDefaultAndStoredByOk) {
  auto form = MakeForm();
  EXPECT_TRUE(form->Session().VerifyAfterWrite);
  EXPECT_TRUE(form->verifyCheckBox->isChecked());
  Store("VerifyAfterWrite", "0");
  form->LoadComSettings();
  EXPECT_FALSE(form->Session().VerifyAfterWrite);
  EXPECT_FALSE(form->verifyCheckBox->isChecked());

  form->FormActivate();
  form->verifyCheckBox->setChecked(true);
  form->CancelButton->click();
  EXPECT_FALSE(form->Session().VerifyAfterWrite) << "Cancel changes nothing";
  form->FormActivate();
  EXPECT_FALSE(form->verifyCheckBox->isChecked()) << "the next showing shows the setting";

  Choose(*form, "-");
  form->verifyCheckBox->setChecked(true);
  form->OKButtonClick();
  EXPECT_TRUE(form->Session().VerifyAfterWrite);
  EXPECT_EQ(StoredValue("VerifyAfterWrite").toInt(), 1);
}

TEST_F(ModbusFormTest, ForcedPortIsUsedForThisRunWithoutBeingStored) {
  Store("Port", "COM11");
  ScopedEnv run("VESTRIN_PORT", "/dev/pts/99");
  auto form = MakeForm();
  EXPECT_EQ(form->PortName, "/dev/pts/99");
  EXPECT_EQ(port->PortName(), "/dev/pts/99");
  EXPECT_EQ(StoredValue("Port").toString(), "COM11");
  // It is offered in the window, so confirming keeps it.
  form->FormActivate();
  EXPECT_EQ(form->ComboBoxPort->currentText(), "/dev/pts/99");
}

TEST_F(ModbusFormTest, OkStoresTheChoiceAndOpensThePort) {
  auto form = MakeForm();
  Choose(*form, "COM3");
  form->CheckBox1->setChecked(false);
  QTest::mouseClick(form->OKButton, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->PortName, "COM3");
  EXPECT_EQ(port->PortName(), "COM3");
  EXPECT_TRUE(port->isOpen());
  EXPECT_EQ(StoredValue("Port").toString(), "COM3");
  EXPECT_EQ(StoredValue("COMdialog").toString(), "0");
  EXPECT_EQ(form->ModbusTimer->interval(), 1000);

  // Shown again with the port open: preselected; OK closes and reopens it.
  form->FormActivate();
  EXPECT_EQ(form->ComboBoxPort->currentText(), "COM3");
  form->OKButtonClick();
  EXPECT_EQ(port->CloseCount, 1);
  EXPECT_EQ(port->OpenCount, 2);

  // "-" closes the port and opens nothing.
  Choose(*form, "-");
  form->OKButtonClick();
  EXPECT_FALSE(port->isOpen());
  EXPECT_EQ(StoredValue("Port").toString(), "-");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ModbusFormTest, CancelChangesNothing) {
  Store("Port", "COM11");
  auto form = MakeForm();
  Choose(*form, "COM3");
  QTest::mouseClick(form->CancelButton, Qt::LeftButton);
  EXPECT_EQ(form->PortName, "COM11");
  EXPECT_EQ(StoredValue("Port").toString(), "COM11");
  EXPECT_FALSE(port->isOpen());
}

TEST_F(ModbusFormTest, PortThatCannotBeOpenedIsReportedByNameAndReason) {
  State().Language = "en_EN";
  auto form = MakeForm();
  port->FailOpen = true;
  port->FailReason = "Access denied";
  Choose(*form, "COM11");
  form->OKButtonClick();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "The port COM11 cannot be opened.\nAccess denied");
  // The choice is stored all the same, and the master keeps working.
  EXPECT_EQ(StoredValue("Port").toString(), "COM11");
  port->FailOpen = false;
  const uint8_t d[] = {0x0B, 0xB8, 0x00, 0x02};
  EXPECT_TRUE(form->Session().SendRequest(3, d, 4));
  EXPECT_EQ(port->Written.size(), 1u);
}

TEST_F(ModbusFormTest, AnAnswerNobodyWaitsForEndsTheSessionsStep) {
  ScopedEnv run("VESTRIN_PORT", "fake0");
  auto form = MakeForm();
  port->SetPortName("fake0");
  port->Responder = [](const QByteArray&) { return WithCrc("4403020001"); };
  ASSERT_TRUE(form->Session().OpenPort(68, true));
  State().ComStep = 5;
  const uint8_t d[] = {0x0B, 0xB8, 0x00, 0x01};
  ASSERT_TRUE(form->Session().SendRequest(3, d, 4));
  EXPECT_TRUE(WaitUntil([] { return State().ComStep == 0; }));
}

TEST_F(ModbusFormTest, RealSerialPortReportsAMissingDevice) {
  // No fake: the window's own QSerialPort on a path that does not exist.
  State().Language = "de_DE";
  ScopedEnv run("VESTRIN_PORT", "/dev/vestrin-no-such-port");
  TModbusForm form(session);
  EXPECT_FALSE(form.Session().OpenPort(68, true));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(
      QString::fromUtf8("Der Anschluss /dev/vestrin-no-such-port kann nicht geöffnet werden.\n")))
      << messages[0].toStdString();
  EXPECT_FALSE(form.Session().SendRequest(3, nullptr, 0));
}

}  // namespace
