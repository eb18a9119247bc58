// The program as a user meets it: mouse clicks and key presses delivered by
// the X server to the real windows, so that Qt's modality and the window
// manager's stacking apply as on a desktop (direct slot calls skip both).
// The device is the simulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QRadioButton>
#include <QToolTip>
#include <QWindow>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "CoreForm.h"
#include "DeviceComparisonForm.h"
#include "DeviceForm.h"
#include "DevicesTestEnv.h"
#include "FileDialogs.h"
#include "FormDiag.h"
#include "Help.h"
#include "HelpWindow.h"
#include "Kr713x0Form.h"
#include "RadioGroup.h"
#include "ProgramState.h"
#include "RealUser.h"
#include "SimProcess.h"
#include "VirtualDisplay.h"

extern TVirtualDisplay* TheDisplay;

namespace {

class RealInput : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_NE(TheDisplay, nullptr);
    if (WithWindowManager()) {
      ASSERT_TRUE(TheDisplay->StartWindowManager()) << TheDisplay->Error().toStdString();
    }
  }
  void TearDown() override {
    env.reset();
    if (sim && sim->isRunning()) {
      EXPECT_TRUE(sim->stop());
    }
    TheDisplay->StopWindowManager();
  }
  bool WithWindowManager() const { return GetParam(); }

  // The simulator with `args`, the program on its port with the selection
  // window shown, and no hooks: boxes and questions are real windows.
  void Start(const QStringList& args) {
    sim = std::make_unique<SimProcess>();
    ASSERT_TRUE(sim->start(args)) << sim->error().toStdString();
    env = std::make_unique<TDevicesTestEnv>(sim->portPath());
    SetMessageHook(nullptr);
    TDialogForm::SetAnswerHook(nullptr);
    SetFileDialogHook(nullptr);
    env->core->show();
  }

  // --- What the user finds on screen (asked on the GUI thread) ----------------
  TDeviceForm* Model() const { return qobject_cast<TDeviceForm*>(env->core->ModelWindow()); }
  TPopupForm* Popup() const { return env->popup; }
  // The message box or question in front, if one is up.
  static QWidget* BoxInFront() {
    QWidget* modal = QApplication::activeModalWidget();
    if (qobject_cast<QMessageBox*>(modal) || qobject_cast<TDialogForm*>(modal)) return modal;
    return nullptr;
  }
  static QAbstractButton* BoxButton() {
    QWidget* box = BoxInFront();
    if (auto* m = qobject_cast<QMessageBox*>(box)) return m->buttons().value(0);
    if (auto* d = qobject_cast<TDialogForm*>(box)) return d->DefaultButton();
    return nullptr;
  }

  // Picks `model` in the selection window and opens its window.
  bool OpenModel(TRealUser& user, const QString& model) {
    QPoint item;
    if (!user.WaitFor([&] {
          // The list names a model by its number ("71300" for the KR71300).
          const auto found = env->core->ListView1->findItems(model.right(5), Qt::MatchExactly);
          if (found.isEmpty() || !env->core->isVisible()) return false;
          item = env->core->ListView1->visualItemRect(found.first()).center();
          return true;
        }))
      return false;
    if (!user.Click([&] { return env->core->ListView1->viewport(); }, item)) return false;
    if (!user.WaitFor([&] { return !env->core->ListView1->selectedItems().isEmpty(); }, 5000))
      return user.Fail("the click on the model did not select it");
    if (!user.Click([&] { return static_cast<QWidget*>(env->core->ButtonStart); })) return false;
    return user.WaitFor([&] {
      TDeviceForm* m = Model();
      return m && m->isVisible() && !m->startupTimer->isActive() && m->windowHandle() &&
             m->windowHandle()->isExposed();
    });
  }
  // "Datei" -> "Zurück zur Geräteauswahl", and the selection window is back.
  bool BackToSelection(TRealUser& user) {
    if (!user.ChooseMenu([&] { return Model() ? Model()->mainMenu : nullptr; },
                         [&] { return Model() ? Model()->fileMenu : nullptr; },
                         [&] { return Model() ? Model()->backToSelectionAction : nullptr; }))
      return false;
    return user.WaitFor([&] { return !Model() && env->core->isVisible(); });
  }
  // Presses a transfer button and records how the transfer ended.
  bool Press(TRealUser& user, QPushButton* TDeviceForm::*button) {
    outcome = 0;
    user.Gui([&] {
      QObject::connect(Model(), &TDeviceForm::TransferFinished, Model(),
                       [this](bool ok) { outcome = ok ? 1 : -1; });
    });
    return user.Click([&] { return Model() ? static_cast<QWidget*>(Model()->*button) : nullptr; });
  }
  bool PopupAsksToStart(TRealUser& user) {
    return user.WaitFor([&] { return Popup()->isVisible() && Popup()->Button2->isVisible(); });
  }
  bool PopupGone(TRealUser& user) {
    return user.WaitFor([&] { return !Popup()->isVisible(); });
  }
  QStringList Writes() const {
    QStringList out;
    for (const QString& line : sim->traffic())
      if (line.startsWith("RX fn=06 reg=5") || line.startsWith("RX fn=10 reg=5"))
        out << line.section(' ', 1, 2);
    return out;
  }

  std::unique_ptr<SimProcess> sim;
  std::unique_ptr<TDevicesTestEnv> env;
  std::atomic<int> outcome{0};  // 1 written, -1 failed, 0 not yet
};

// One model of each family: the KR713x0 and KR71100 ask for "Starten", the
// K38R models write at once.
struct TWriteCase {
  const char* Model;
  bool AsksToStart;
  QStringList Options;
};

TEST_P(RealInput, WriteStartedWithTheMouseReachesTheDevice) {
  const TWriteCase cases[] = {{"KR71300", true, {}},
                              {"KR71100", true, {}},
                              {"K38R71400", false, {}},
                              {"K38R72100", false, {"--write-enable", "open"}}};
  for (const TWriteCase& c : cases) {
    SCOPED_TRACE(c.Model);
    Start(QStringList{"--model", c.Model} + c.Options);
    RunAsUser([&](TRealUser& user) {
      ASSERT_TRUE(OpenModel(user, c.Model)) << user.Failure().toStdString();
      ASSERT_TRUE(Press(user, &TDeviceForm::saveInDeviceButton)) << user.Failure().toStdString();
      if (c.AsksToStart) {
        ASSERT_TRUE(PopupAsksToStart(user));
        ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(Popup()->Button2); }));
      }
      ASSERT_TRUE(user.WaitFor([&] { return outcome != 0; }, 90000)) << "the write never ended";
      EXPECT_EQ(outcome, 1);
      ASSERT_TRUE(PopupGone(user)) << "the popup closes by itself after a success";
      EXPECT_TRUE(BackToSelection(user)) << user.Failure().toStdString();
    });
    EXPECT_FALSE(Writes().isEmpty()) << "nothing reached the device";
    env.reset();
    ASSERT_TRUE(sim->stop());
  }
}

// "Aus dem Gerät laden" clicked: once the popup is gone the status line at
// the window's foot, on screen below the client area, names the device.
TEST_P(RealInput, ReadClickedShowsTheDeviceInTheStatusLine) {
  Start({"--model", "KR71300", "--serial", "4711"});
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    ASSERT_TRUE(Press(user, &TDeviceForm::loadFromDeviceButton)) << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return outcome != 0; }, 60000)) << "the read never ended";
    EXPECT_EQ(outcome, 1);
    ASSERT_TRUE(PopupGone(user));
    EXPECT_TRUE(user.Gui([&] {
      return Model()->originLabel->text().startsWith(
          QString::fromUtf8("Seriennummer: 00004711   |   Firmware: "));
    })) << user.Gui([&] { return Model()->originLabel->text(); }).toStdString();
    EXPECT_TRUE(user.Gui([&] {
      const QWidget* line = Model()->statusLine;
      return line->isVisible() && line->geometry().top() > Model()->client->geometry().bottom() &&
             Model()->rect().contains(line->geometry());
    })) << "the status line is whole below the client area";
    EXPECT_TRUE(BackToSelection(user)) << user.Failure().toStdString();
  });
}

TEST_P(RealInput, CancelBeforeStartWritesNothing) {
  Start({"--model", "KR71300"});
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    ASSERT_TRUE(Press(user, &TDeviceForm::saveInDeviceButton));
    ASSERT_TRUE(PopupAsksToStart(user));
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(Popup()->Button1); }));
    ASSERT_TRUE(PopupGone(user));
    EXPECT_TRUE(user.Gui([&] { return Model()->saveInDeviceButton->isEnabled(); }));
    EXPECT_TRUE(BackToSelection(user));
  });
  EXPECT_EQ(Writes(), QStringList());
}

TEST_P(RealInput, FailedTransferPopupClosesWithItsButton) {
  Start({"--model", "KR71300"});
  ASSERT_TRUE(sim->control("silent on"));
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    ASSERT_TRUE(Press(user, &TDeviceForm::loadFromDeviceButton));
    ASSERT_TRUE(user.WaitFor([&] { return Popup()->ImageName() == "IDB_NOUSB"; }, 60000));
    EXPECT_TRUE(
        user.Gui([&] { return Popup()->Memo1->toPlainText(); }).contains("Kommunikationsfehler!"));
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(Popup()->Button1); }));
    EXPECT_TRUE(PopupGone(user)) << "\"Schließen\" closes the failed popup";
    EXPECT_TRUE(BackToSelection(user));
  });
}

// A device working with its switches: after "Starten" the write stops for a
// message while the popup stays up; the message must be in front of the
// always-on-top popup and answerable with the mouse.
TEST_P(RealInput, MessageDuringATransferIsInFrontAndAnswerable) {
  Start({"--model", "KR71300", "--mode", "dip"});
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    ASSERT_TRUE(Press(user, &TDeviceForm::saveInDeviceButton));
    ASSERT_TRUE(PopupAsksToStart(user));
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(Popup()->Button2); }));
    ASSERT_TRUE(user.WaitFor([&] { return BoxButton() != nullptr; }));
    // The box stands where the popup is: a click that reached the popup
    // instead would leave the box open. A window manager under load may
    // place the box a moment after it appears.
    EXPECT_TRUE(user.WaitFor(
        [&] {
          QWidget* box = BoxInFront();
          return Popup()->isVisible() && box &&
                 Popup()->frameGeometry().intersects(box->frameGeometry());
        },
        10000));
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(BoxButton()); }));
    ASSERT_TRUE(user.WaitFor([&] { return BoxInFront() == nullptr; }))
        << "the box did not take the click";
    ASSERT_TRUE(user.WaitFor([&] { return outcome != 0; }, 90000));
    EXPECT_EQ(outcome, 1);
    EXPECT_TRUE(PopupGone(user));
    EXPECT_TRUE(BackToSelection(user));
  });
  EXPECT_FALSE(Writes().isEmpty());
}

// A read asked for while the popup still shows the last read's failure: the
// save question comes first and must stand in front of that popup, which
// waits for "Schließen" and so stays up as long as the test needs.
TEST_P(RealInput, QuestionBeforeATransferIsInFrontOfTheLastOutcome) {
  Start({"--model", "KR71300", "--tag", "REMOTE"});
  ASSERT_TRUE(sim->control("silent on"));
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    ASSERT_TRUE(Press(user, &TDeviceForm::loadFromDeviceButton)) << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return Popup()->ImageName() == "IDB_NOUSB"; }, 60000))
        << "the silent device's read did not fail";
    // The device is back, and the window holds an edit not yet saved.
    ASSERT_TRUE(user.Gui([&] { return sim->control("silent off"); }));
    user.Gui([] { State().FileModified = true; });
    ASSERT_TRUE(Press(user, &TDeviceForm::loadFromDeviceButton)) << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return qobject_cast<TDialogForm*>(BoxInFront()) != nullptr; }))
        << "no save question in front; in front: "
        << user.Gui([&] {
             QWidget* w = QApplication::activeModalWidget();
             return w ? w->metaObject()->className() + (" " + w->objectName()) : QString("nothing");
           }).toStdString();
    EXPECT_TRUE(user.WaitFor(
        [&] {
          QWidget* box = BoxInFront();
          return Popup()->isVisible() && box &&
                 Popup()->frameGeometry().intersects(box->frameGeometry());
        },
        10000))
        << "the question stands where the popup is";
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(env->dialog->ButtonNo); }));
    ASSERT_TRUE(user.WaitFor([&] { return BoxInFront() == nullptr; }))
        << "the question did not take the click";
    ASSERT_TRUE(user.WaitFor([&] { return outcome != 0; }, 60000));
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(user.Gui([&] { return Model()->tagEdit->text(); }), "REMOTE");
    user.Gui([] { State().FileModified = false; });
    EXPECT_TRUE(PopupGone(user));
    EXPECT_TRUE(BackToSelection(user)) << user.Failure().toStdString();
  });
}

// Each switch to a model window and back keeps the selection window where
// it was, frame and all.
TEST_P(RealInput, WindowStaysInPlaceOverTenSwitches) {
  Start({"--model", "KR71300"});
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(user.WaitFor(
        [&] { return env->core->windowHandle() && env->core->windowHandle()->isExposed(); }));
    QThread::msleep(300);  // the window manager's placement
    const QRect before = user.Gui([&] { return env->core->frameGeometry(); });
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
      const QRect model = user.Gui([&] { return Model()->frameGeometry(); });
      EXPECT_EQ(model.topLeft(), before.topLeft())
          << "the model window opens where the selection was";
      ASSERT_TRUE(BackToSelection(user)) << user.Failure().toStdString();
      QThread::msleep(200);
    }
    EXPECT_EQ(user.Gui([&] { return env->core->frameGeometry(); }).topLeft(), before.topLeft());
  });
  env->core->SaveSettings();
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  EXPECT_GE(s.value("PosY").toInt(), 0);
}

// "Diagnose ..." from the model window's menu, then "Aufzeichnen ..." and
// "Stop" clicked: the recording holds the device's polls. (Only the file
// dialog is answered by a hook; every click goes through the X server.)
TEST_P(RealInput, DiagnosisRecordsWhatTheDevicePolls) {
  Start({"--model", "KR71300", "--primary", "50", "--tag", "TT-7"});
  QTemporaryDir dir;
  const QString csv = dir.filePath("trend.csv");
  SetFileDialogHook([&](FileDialogKind, const TFileDialog&) { return csv; });
  TFormDiag* diag = env->program->Diagnosis;
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    ASSERT_TRUE(user.ChooseMenu([&] { return Model() ? Model()->mainMenu : nullptr; },
                                [&] { return Model() ? Model()->deviceMenu : nullptr; },
                                [&] { return Model() ? Model()->diagnosisAction : nullptr; }))
        << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] {
      return diag->isVisible() && diag->recordButton->isEnabled() && diag->windowHandle() &&
             diag->windowHandle()->isExposed();
    })) << "the diagnosis did not come up polling";
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(diag->recordButton); }))
        << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return diag->Recording() && diag->Recorder.Lines() >= 2; }))
        << "the click did not start a recording";
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(diag->stopButton); }))
        << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return !diag->Recording(); })) << "Stop did not stop it";
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(diag->Button1); }))
        << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return !diag->isVisible(); }));
    EXPECT_TRUE(BackToSelection(user)) << user.Failure().toStdString();
  });
  SetFileDialogHook(nullptr);
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);  // the header and at least two polls
  EXPECT_TRUE(lines.first().startsWith("model,serial,tag,time"));
  EXPECT_TRUE(lines.at(1).startsWith("KR71300,")) << lines.at(1).toStdString();
  EXPECT_TRUE(lines.at(1).contains(",TT-7,")) << lines.at(1).toStdString();
}

// F1 on a field of the model window, which runs modally: the built-in help
// comes up at that field's page and takes clicks (back and forward through
// its history), and the model window goes on working afterwards.
TEST_P(RealInput, F1OpensTheHelpWindowAtTheFocusedField) {
  Start({"--model", "KR71300"});
  SetHelpHook(nullptr);
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    auto field = [&]() -> QComboBox* {
      auto* form = qobject_cast<TKr713x0Form*>(Model());
      return form ? form->rangeEndList : nullptr;
    };
    // A click opens the list; Escape closes it and leaves the focus there.
    ASSERT_TRUE(user.Click([&]() -> QWidget* { return field(); })) << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return field()->view()->isVisible(); }, 5000))
        << "the click did not open the list";
    ASSERT_TRUE(user.Key("Escape"));
    ASSERT_TRUE(
        user.WaitFor([&] { return !field()->view()->isVisible() && field()->hasFocus(); }, 5000));
    ASSERT_TRUE(user.Key("F1"));
    THelpWindow* help = nullptr;
    ASSERT_TRUE(user.WaitFor([&] {
      help = Model()->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
      return help && help->isVisible() && help->windowHandle() && help->windowHandle()->isExposed();
    })) << "F1 did not bring up the help window";
    auto page = [&] { return user.Gui([&] { return help->CurrentPage(); }); };
    EXPECT_TRUE(page().endsWith("/kr71300/end-of-measuring-range.html")) << page().toStdString();

    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(help->homeButton); }))
        << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return help->CurrentPage().endsWith("/index.html"); }))
        << "the home button did not answer: the modal model window blocks the help";
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(help->backButton); }))
        << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor(
        [&] { return help->CurrentPage().endsWith("/kr71300/end-of-measuring-range.html"); }));
    ASSERT_TRUE(user.Click([&] { return static_cast<QWidget*>(help->forwardButton); }))
        << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return help->CurrentPage().endsWith("/index.html"); }));

    user.Gui([&] { help->close(); });
    EXPECT_TRUE(BackToSelection(user)) << user.Failure().toStdString();
  });
}

// The mouse resting on a field shows the field's tooltip; on a radio button,
// which has none of its own, the tooltip of its group (Qt hands the event on
// to the parent), as the window's tooltip table relies on.
TEST_P(RealInput, MouseRestingOnAFieldOrRadioButtonShowsItsTooltip) {
  Start({"--model", "KR71300"});
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    auto form = [&] { return qobject_cast<TKr713x0Form*>(Model()); };
    const std::vector<std::function<QWidget*()>> controls = {
        [&]() -> QWidget* { return form()->rangeEndList; },
        [&]() -> QWidget* { return form()->outputGroup->Button(1); },
        [&]() -> QWidget* { return form()->loadFromDeviceButton; }};
    for (const auto& control : controls) {
      // Away first, onto the title, so each tooltip is a new one.
      ASSERT_TRUE(user.MoveTo(user.Gui([&] {
        return form()->titleLabel->mapToGlobal(form()->titleLabel->rect().center());
      })));
      QThread::msleep(300);
      QString expected, name;
      const QPoint at = user.Gui([&] {
        QWidget* w = control();
        name = w->objectName();
        expected = w->toolTip().isEmpty() ? w->parentWidget()->toolTip() : w->toolTip();
        return w->mapToGlobal(QPoint(8, w->height() / 2));
      });
      ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
      ASSERT_TRUE(user.MoveTo(at));
      EXPECT_TRUE(user.WaitFor(
          [&] { return QToolTip::isVisible() && QToolTip::text() == expected; }, 5000))
          << name.toStdString() << " shows \""
          << user.Gui([] { return QToolTip::text(); }).toStdString() << "\" instead of \""
          << expected.toStdString() << "\"";
    }
    user.Gui([] { QToolTip::hideText(); });
    EXPECT_TRUE(BackToSelection(user)) << user.Failure().toStdString();
  });
}

// "Mit Gerät vergleichen ..." from the model window's menu: the table of
// what differs comes up in front of the window and closes with its button;
// nothing is written.
TEST_P(RealInput, ComparisonChosenFromTheMenuShowsTheDifferences) {
  Start({"--model", "KR71300", "--tag", "REMOTE"});
  auto comparison = [&] {
    return Model() ? Model()->findChild<TDeviceComparisonForm*>() : nullptr;
  };
  RunAsUser([&](TRealUser& user) {
    ASSERT_TRUE(OpenModel(user, "KR71300")) << user.Failure().toStdString();
    ASSERT_TRUE(user.ChooseMenu([&] { return Model() ? Model()->mainMenu : nullptr; },
                                [&] { return Model() ? Model()->deviceMenu : nullptr; },
                                [&] { return Model() ? Model()->compareAction : nullptr; }))
        << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] {
      TDeviceComparisonForm* d = comparison();
      return d && d->isVisible() && d->windowHandle() && d->windowHandle()->isExposed();
    })) << "the comparison did not come up";
    const QStringList devices = user.Gui([&] {
      QStringList texts;
      QTableWidget* table = comparison()->differenceTable;
      for (int r = 0; table->isVisibleTo(comparison()) && r < table->rowCount(); ++r)
        texts << table->item(r, 2)->text();
      return texts;
    });
    EXPECT_TRUE(devices.contains("REMOTE")) << devices.join(',').toStdString();
    // The read's popup goes by itself; then the button is free to click.
    ASSERT_TRUE(PopupGone(user));
    ASSERT_TRUE(user.Click([&] {
      TDeviceComparisonForm* d = comparison();
      return d ? static_cast<QWidget*>(d->closeButton) : nullptr;
    })) << user.Failure().toStdString();
    ASSERT_TRUE(user.WaitFor([&] { return comparison() == nullptr; })) << "it did not close";
    EXPECT_TRUE(BackToSelection(user)) << user.Failure().toStdString();
  });
  for (const QString& w : Writes()) EXPECT_EQ(w, "fn=06 reg=5001") << "the handshake alone";
  EXPECT_EQ(sim->dump().value("saves").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktop, RealInput, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

}  // namespace
