#include "FormDiag.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "Bitmaps.h"
#include "DiagTables.h"
#include "Help.h"
#include "Messages.h"
#include "DeviceSession.h"
#include "ProgramState.h"
#include "WindowServices.h"
#include "RegisterHelpers.h"
#include "TaggedTimer.h"
#include "ToolLink.h"
#include "ToolOpeners.h"
#include "ToolStrings.h"
#include "TrendChart.h"

namespace {

constexpr int kLampSize = 16;
constexpr char kLampOff[] = "IDB_LED_OFF";
constexpr char kLampOn[] = "IDB_LED_RT";

// The configuration reads of a run have no tick of their own; if an answer
// never comes, this guard ends the wait like a missed polling tick would.
constexpr int kConfigGuardMs = kMasterGiveUpMs;

constexpr int kChartWidth = 640;
constexpr int kChartHeight = 300;

// Steps of a polling cycle: an answer that fails in one of them is a failed poll.
bool IsPollStep(int step) {
  return step == kDiagPollValues || step == kDiagStatus || step == kDiagOutputPercent;
}

QString Elapsed(qint64 seconds) {
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

TFormDiag::TFormDiag(TDeviceSession& session, IWindowServices& services, QWidget* parent)
    : QDialog(parent), session_(session), services_(services) {
  setObjectName("FormDiag");

  SimulationLabel = MakeLabel(this, "LabelSimulation");
  SimulationLabel->setAlignment(Qt::AlignCenter);
  SimulationLabel->setStyleSheet(QStringLiteral(
      "QLabel { background: #c00000; color: white; font-weight: bold; padding: 3px; }"));
  SimulationLabel->hide();

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setAutoFillBackground(true);
  Label1 = MakeLabel(Panel1, "Label1");
  Label2 = MakeLabel(Panel1, "Label2");
  Label3 = MakeLabel(Panel1, "Label3");
  mwTemp = MakeLabel(Panel1, "mwTemp");
  mwVergl = MakeLabel(Panel1, "mwVergl");
  mwOut = MakeLabel(Panel1, "mwOut");
  QFont big = mwTemp->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.8);
  mwTemp->setFont(big);
  mwTemp->setMinimumWidth(220);
  auto* values = new QGridLayout(Panel1);
  values->addWidget(Label1, 0, 0);
  values->addWidget(mwTemp, 0, 1);
  values->addWidget(Label2, 1, 0);
  values->addWidget(mwVergl, 1, 1);
  values->addWidget(Label3, 2, 0);
  values->addWidget(mwOut, 2, 1);
  values->setColumnStretch(1, 1);

  LEDrangeout = MakeLabel(this, "LEDrangeout");
  LEDsensorbruch = MakeLabel(this, "LEDsensorbruch");
  LEDparaRange = MakeLabel(this, "LEDparaRange");
  LEDparaInput = MakeLabel(this, "LEDparaInput");
  LEDdeviceError = MakeLabel(this, "LEDdeviceError");
  Label5 = MakeLabel(this, "Label5");
  Label6 = MakeLabel(this, "Label6");
  Label7 = MakeLabel(this, "Label7");
  Label8 = MakeLabel(this, "Label8");
  Label9 = MakeLabel(this, "Label9");
  auto* lamps = new QGridLayout;
  const std::pair<QLabel*, QLabel*> rows[] = {{LEDparaRange, Label5},
                                              {LEDparaInput, Label6},
                                              {LEDsensorbruch, Label7},
                                              {LEDdeviceError, Label8},
                                              {LEDrangeout, Label9}};
  int r = 0;
  for (const auto& [lamp, text] : rows) {
    lamp->setFixedSize(kLampSize, kLampSize);
    lamps->addWidget(lamp, r, 0);
    lamps->addWidget(text, r++, 1);
  }
  lamps->setColumnStretch(1, 1);

  Label4 = MakeLabel(this, "Label4");
  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label4, 1);
  bottom->addWidget(Button1);

  // The trend: window choice, pause, recording; the chart below them.
  trendChart = new TTrendChart(this);
  trendChart->setMinimumSize(kChartWidth, kChartHeight);
  trendWindowLabel = MakeLabel(this, "trendWindowLabel");
  trendWindowBox = new QComboBox(this);
  trendWindowBox->setObjectName("trendWindowBox");
  for (int i = 0; i < 4; ++i) trendWindowBox->addItem(QString());
  trendWindowBox->setCurrentIndex(static_cast<int>(TTrendHistory::TWindow::TenMinutes));
  connect(trendWindowBox, &QComboBox::currentIndexChanged, this, &TFormDiag::onTrendWindowChanged);
  trendWindowLabel->setBuddy(trendWindowBox);
  pauseButton = new QPushButton(this);
  pauseButton->setObjectName("pauseButton");
  pauseButton->setCheckable(true);
  pauseButton->setAutoDefault(false);
  connect(pauseButton, &QPushButton::toggled, this, &TFormDiag::onPauseToggled);
  recordButton = new QPushButton(this);
  recordButton->setObjectName("recordButton");
  recordButton->setAutoDefault(false);
  recordButton->setEnabled(false);  // once the device is identified
  connect(recordButton, &QPushButton::clicked, this, &TFormDiag::onRecordClicked);
  stopButton = new QPushButton(this);
  stopButton->setObjectName("stopButton");
  stopButton->setAutoDefault(false);
  stopButton->hide();
  connect(stopButton, &QPushButton::clicked, this, &TFormDiag::onStopClicked);
  recordLabel = MakeLabel(this, "recordLabel");
  recordLabel->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
  recordLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Its line is kept while not recording, so the window does not change
  // size when a recording starts or ends.
  recordLabel->setMinimumHeight(recordLabel->fontMetrics().height());
  recordClock = new QTimer(this);
  recordClock->setInterval(1000);
  connect(recordClock, &QTimer::timeout, this, &TFormDiag::UpdateRecordLabel);
  auto* trendBar = new QHBoxLayout;
  trendBar->addWidget(trendWindowLabel);
  trendBar->addWidget(trendWindowBox);
  trendBar->addWidget(pauseButton);
  trendBar->addStretch(1);
  trendBar->addWidget(recordButton);
  trendBar->addWidget(stopButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SimulationLabel);
  layout->addWidget(Panel1);
  layout->addSpacing(8);
  layout->addLayout(lamps);
  layout->addSpacing(8);
  layout->addLayout(trendBar);
  layout->addWidget(recordLabel);
  layout->addWidget(trendChart, 1);
  layout->addSpacing(8);
  layout->addLayout(bottom);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  DiagTimer = new TTaggedTimer<TTick>(this);
  DiagTimer->setObjectName("DiagTimer");
  DiagTimer->setInterval(kTickMs);
  DiagTimer->setSingleShot(false);
  connect(DiagTimer, &QTimer::timeout, this, &TFormDiag::DiagTimerTimer);

  Steps.ReadIdentity = true;  // serial number and tag for the recording
  ApplyTexts();
  SetLamps(0);
}

TFormDiag::~TFormDiag() {
  // The handler captures this window; never leave it in the master.
  if (handlerInstalled_) session_.SetResponseHandler(nullptr);
}

std::array<QLabel*, 5> TFormDiag::Lamps() const {
  return {LEDrangeout, LEDsensorbruch, LEDparaRange, LEDparaInput, LEDdeviceError};
}

bool TFormDiag::LampOn(int index) const {
  return Lamps().at(static_cast<size_t>(index))->property("lit").toBool();
}

void TFormDiag::ApplyTexts() {
  ResourceUnit& s = DiagStrings();
  setWindowTitle(s["rsdiagnose"] + " -" + services_.PortStatusText());
  Label1->setText(s["rstemperatur"]);
  Label2->setText(s["rsvergleichsstelle"]);
  Label3->setText(s["rsausgang"]);
  const std::array<QLabel*, 5> texts = {Label9, Label7, Label5, Label6, Label8};
  for (size_t i = 0; i < kStatusLamps.size(); ++i) texts[i]->setText(s[kStatusLamps[i].TextKey]);
  Button1->setText(s["rsschliessen"]);
  SimulationLabel->setText(s["rssimulationaktiv"]);
  trendWindowLabel->setText(s["rszeitfenster"]);
  const char* windows[] = {"rseineminute", "rszehnminuten", "rseinestunde", "rsalles"};
  for (int i = 0; i < 4; ++i) trendWindowBox->setItemText(i, s[windows[i]]);
  pauseButton->setText(s[pauseButton->isChecked() ? "rsweiter" : "rsanhalten"]);
  recordButton->setText(s["rsaufzeichnen"]);
  stopButton->setText(s["rsstop"]);
  trendChart->SetTexts(s["rsmesswert"], s["rsausgang"], s["rsfehler"], s["rskeineantwort"]);
  trendChart->SetUnits(Steps.InputUnit.trimmed(), QString());
  UpdateRecordLabel();
}

void TFormDiag::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormDiag::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

void TFormDiag::FormShow() {
  DiagStrings().Translate(session_.Program().Language);
  ApplyTexts();
  SimulationLabel->setVisible(session_.Program().SimulationActive);
  SetHelpKeyword(this, "HTML/" + (ModelName.isEmpty() ? QStringLiteral("common") : ModelName) +
                           "/diagnostic.html");
  InstallHandler();
  Label4->clear();
  Panel1->setPalette(QPalette());  // neutral until the first status arrives
  MissCount = 0;
  SetLamps(0);
  History.Clear();
  TrendStart = QDateTime();
  trendChart->Clear();
  pauseButton->setChecked(false);
  recordButton->setEnabled(false);
  DiagTimer->Tag = TTick::StartRun;
  DiagTimer->start(kTickMs);
}

void TFormDiag::FormHide() {
  DiagTimer->stop();
  // The file ends with the last poll the window made.
  StopRecording();
  ModelName.clear();
  if (checking_) return;  // the presence check's own wait is still running; the tick cleans up
  session_.SetResponseHandler(nullptr);
  handlerInstalled_ = false;
  // Without a handler the master ends the step itself when the answer comes;
  // a request nobody answers ends after the master's last repeat.
  ProcessEventsUntil([this] { return session_.Program().ComStep == 0 || !session_.MasterBusy(); }, kMasterGiveUpMs);
  session_.Program().ComStep = 0;
}

void TFormDiag::InstallHandler() {
  session_.SetResponseHandler([this](const uint8_t* frame, uint32_t flags, int length) {
    OnDiagResponse(frame, flags, length);
  });
  handlerInstalled_ = true;
}

void TFormDiag::DiagTimerTimer() {
  DiagTimer->stop();
  TProgramState& st = session_.Program();

  if (st.ComStep != 0) {
    if (IsPollStep(st.ComStep)) AddFailure(kNoAnswer);
    // The previous cycle has not finished: start again from identification.
    // Twice in a row without a polling tick between means the values shown
    // are stale.
    ++MissCount;
    if (MissCount > 1) {
      BlankValues();
      SetPanelColor(false);
      SetLamps(0);
    }
    DiagTimer->Tag = TTick::StartRun;
    st.ComStep = 0;
    DiagTimer->start(kTickMs);
    return;
  }

  if (DiagTimer->Tag == TTick::StartRun) {
    checking_ = true;
    const bool present = services_.CheckDevicePresent();
    checking_ = false;
    if (!isVisible()) {
      // Closed while the check was running: the check has just put this
      // window's handler back, so take it out again.
      session_.SetResponseHandler(nullptr);
      handlerInstalled_ = false;
      return;
    }
    if (!present) {
      ReportNoCommunication();
      return;
    }
    const TDeviceIdent& id = st.DeviceIdent;
    if (!DeviceFits(id, ExpectedCodeLo, ExpectedCodeHi, ExpectedExt)) {
      ShowMessage(this, DiagStrings()["rsfehlerdiagunzulaessig"], QMessageBox::Warning);
      reject();
      return;
    }
    Label4->setText(DiagStrings()["rsfirmware"] + " " + FormatFirmware(id.Firmware));
    Send(Steps.Begin(id));
    DiagTimer->start(kConfigGuardMs);
    return;
  }

  MissCount = 0;
  DiagTimer->start(kTickMs);
  Send(TDiagSteps::Poll());
}

void TFormDiag::OnDiagResponse(const uint8_t* frame, uint32_t flags, int length) {
  TProgramState& st = session_.Program();
  const int step = st.ComStep;
  const TDiagAction a =
      Steps.OnAnswer(step, frame, flags, length, st.TempUnit, DiagStrings()["rserrorout"]);
  if (a.NoCommunication) {
    // Treated as a device that does not answer. The message waits until the
    // master has finished handing this answer over.
    st.ComStep = 0;
    DiagTimer->stop();
    QMetaObject::invokeMethod(this, &TFormDiag::ReportNoCommunication, Qt::QueuedConnection);
    return;
  }
  if (a.Blank) BlankValues();
  if (a.Temp) mwTemp->setText(*a.Temp);
  if (a.Vergl) mwVergl->setText(*a.Vergl);
  if (a.Out) mwOut->setText(*a.Out);
  if (a.Status) {
    SetPanelColor(*a.Status == 0);
    SetLamps(*a.Status);
  }
  if (a.StartPolling) {
    DiagTimer->Tag = TTick::Polling;
    DiagTimer->start(kTickMs);
    recordButton->setEnabled(true);
  }
  // Before sending: a failed write may show a message, which runs events.
  const bool failedPoll = a.Blank && IsPollStep(step) && !a.NoCommunication;
  Send(a);
  if (a.Sample) AddSample(*a.Sample);
  if (failedPoll) AddFailure(kInvalidAnswer);
}

void TFormDiag::ReportNoCommunication() {
  if (!isVisible()) return;
  AddFailure(kNoCommunication);
  // The device has gone: the last values must not stay on screen behind the
  // message as if they were still current.
  BlankValues();
  SetPanelColor(false);
  SetLamps(0);
  ShowMessage(this, DiagStrings()["rsfehlercom"], QMessageBox::Warning);
  reject();
}

void TFormDiag::Send(const TDiagAction& action) {
  session_.Program().ComStep = action.NextStep;
  if (action.Request) SendToolRequest(session_, *action.Request);
}

void TFormDiag::SetLamps(uint16_t status) {
  const auto lamps = Lamps();
  for (size_t i = 0; i < lamps.size(); ++i) {
    const bool on = (status & kStatusLamps[i].Mask) != 0;
    if (lamps[i]->property("lit").isValid() && lamps[i]->property("lit").toBool() == on) continue;
    lamps[i]->setProperty("lit", on);
    lamps[i]->setPixmap(
        LoadBitmap(on ? kLampOn : kLampOff, {kLampSize, kLampSize}, devicePixelRatioF()));
  }
}

void TFormDiag::SetPanelColor(bool good) {
  const TRgb c = good ? kPanelGood : kPanelBad;
  QPalette p = Panel1->palette();
  p.setColor(QPalette::Window, QColor(c.R, c.G, c.B));
  Panel1->setPalette(p);
}

void TFormDiag::BlankValues() {
  mwTemp->setText("-");
  mwVergl->setText("-");
  mwOut->setText("-");
}

TTrendHistory::TWindow TFormDiag::TrendWindow() const {
  return static_cast<TTrendHistory::TWindow>(trendWindowBox->currentIndex());
}

void TFormDiag::AddFailure(const char* reason) {
  TTrendSample failed;
  failed.Failure = QString::fromLatin1(reason);
  AddSample(failed);
}

void TFormDiag::AddSample(TTrendSample sample) {
  sample.Time = QDateTime::currentDateTime();
  if (!TrendStart.isValid()) TrendStart = sample.Time;
  TTrendPoint p;
  p.Seconds = TrendStart.msecsTo(sample.Time) / 1000.0;
  p.Gap = sample.Failed();
  if (!p.Gap) {
    if (sample.Primary) p.Primary = *sample.Primary;
    if (sample.Output) p.Output = *sample.Output;
    p.Error = sample.Status.value_or(0) != 0;
    trendChart->SetUnits(sample.PrimaryUnit, sample.OutputUnit);
  }
  History.Add(p);
  if (!pauseButton->isChecked()) RedrawTrend();

  if (!Recorder.IsOpen()) return;
  if (!Recorder.Append(sample)) {
    // The disk is full or the file went away: recording ends, polling goes
    // on. The message waits until the master has handed this answer over.
    const QString text = DiagStrings()["rsaufzeichnungfehler"].arg(Recorder.ErrorString());
    StopRecording();
    QMetaObject::invokeMethod(
        this, [this, text] { ShowMessage(this, text, QMessageBox::Warning); }, Qt::QueuedConnection);
    return;
  }
  UpdateRecordLabel();
}

void TFormDiag::RedrawTrend() { trendChart->Redraw(History, TrendWindow(), TrendStart); }

void TFormDiag::onTrendWindowChanged() {
  if (!pauseButton->isChecked()) RedrawTrend();
}

void TFormDiag::onPauseToggled(bool paused) {
  pauseButton->setText(DiagStrings()[paused ? "rsweiter" : "rsanhalten"]);
  if (!paused) RedrawTrend();
}

void TFormDiag::onRecordClicked() {
  if (Recorder.IsOpen()) return;
  ResourceUnit& s = DiagStrings();
  const TRecordIdentity id{ModelName.toUpper(), Steps.SerialNo, Steps.Tag};
  CsvDialog.Title = s["rsaufzeichnentitel"];
  CsvDialog.Filter = s["rscsvfilter"];
  CsvDialog.DefaultExt = QStringLiteral(".csv");
  if (CsvDialog.InitialDir.isEmpty()) CsvDialog.InitialDir = QDir::homePath();
  CsvDialog.FileName = TCsvRecorder::DefaultFileName(id.Model, id.Tag, QDateTime::currentDateTime());
  if (!ExecuteSaveDialog(this, CsvDialog)) return;
  if (!Recorder.Open(CsvDialog.FileName, id)) {
    ShowMessage(this, s["rsaufzeichnungfehler"].arg(Recorder.ErrorString()), QMessageBox::Warning);
    return;
  }
  recordButton->hide();
  stopButton->show();
  recordStart_ = QDateTime::currentDateTime();
  recordClock->start();
  UpdateRecordLabel();
}

void TFormDiag::onStopClicked() { StopRecording(); }

void TFormDiag::StopRecording() {
  Recorder.Close();
  recordClock->stop();
  recordLabel->clear();
  recordLabel->setToolTip(QString());
  stopButton->hide();
  recordButton->show();
}

void TFormDiag::UpdateRecordLabel() {
  if (!Recorder.IsOpen()) return;
  const QDateTime now = QDateTime::currentDateTime();
  recordLabel->setText(DiagStrings()["rsaufzeichnung"]
                           .arg(QFileInfo(Recorder.Path()).fileName())
                           .arg(Elapsed(recordStart_.secsTo(now)))
                           .arg(Recorder.Lines()));
  recordLabel->setToolTip(QDir::toNativeSeparators(Recorder.Path()));
}
