// Times what UpdateViews draws in a KR713x0 window, with the same calls the
// window makes: the wiring picture, the transfer-function diagram and the two
// DIP banks, each set on a label of its own size. The parameters change every
// round (output, characteristic, error, range), as they do when a user clicks.
//
//   drawing_views_bench [--rounds N] [--callgrind] [--model kr71100]
//
// With --model kr71100 the rounds are those of the universal transmitter's
// window: its views computed from the controls (span checks, wiring picture,
// diagram with ten outputs, DIP word), then drawn the same way.
//
// Prints the median, minimum and maximum time of one update. With --callgrind
// the timed loop runs with callgrind's instrumentation switched on (start
// valgrind with --instr-atstart=no), so the count excludes start-up.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "Kr71100Views.h"
#include "PicturePainter.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {
struct TViews {
  QLabel anschaltung, diagramm, dipS1, dipS2;
  TViews() {
    anschaltung.resize(196, 141);
    diagramm.resize(301, 173);
    dipS1.resize(116, 40);
    dipS2.resize(116, 40);
  }

  // One update for round i.
  void Update(int i) {
    static const char* const kWiring[] = {"IDB_4POL", "IDB_3POL", "IDB_2POL"};
    static const char* const kStarts[] = {"-50", "0", "25", "-200"};
    static const char* const kEnds[] = {"150", "100", "400", "850"};
    const int output = i % 4, kennlinie = (i / 4) % 2, fehler = (i / 8) % 2, range = (i / 16) % 4;

    anschaltung.setPixmap(PicturePixmap(kWiring[i % 3], anschaltung.size()));

    const TDiagramInput in = KrDiagramInput(output, kennlinie, fehler, kStarts[range], kEnds[range],
                                            "°C", QColor(0xF0, 0xF0, 0xF0));
    diagramm.setPixmap(QPixmap::fromImage(RenderDiagram(in)));
    volatile bool valid = ComputeDiagramGeometry(in).Valid;
    (void)valid;

    TKrDipSelection s;
    s.SensorDip = i % 7;
    s.ConnectionIndex = i % 3;
    s.StartText = kStarts[range];
    s.EndText = kEnds[range];
    s.Output = output;
    s.Kennlinie = kennlinie;
    s.Fehler = fehler;
    const uint32_t w = ComputeDipWord(s);
    dipS1.setPixmap(
        QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 0), DipBankHighlight(w, 0))));
    dipS2.setPixmap(QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 1), 0)));
  }

  // One update of the KR71100 window for round i: sensors of every kind,
  // all ten outputs, the four error items, °C and °F.
  void UpdateKr71100(int i) {
    static const int kRows[] = {4, 20, 28, 29, 30, 31, 45};
    static const float kStarts[] = {-50, 0, 25, -200};
    static const float kEnds[] = {150, 100, 400, 850};
    const int row = kRows[i % 7], range = (i / 7) % 4;
    const TKr71100Sensor* sensor = Kr71100SensorRow(row);
    TKr71100Controls c;
    c.Sensor = sensor;
    c.ConnectionIndex = i % 3;
    c.TempUnit = (i / 28) % 2;
    const auto limits = Kr71100RangeLimitsFor(*sensor, c.TempUnit);
    c.ShownStart = std::clamp(Kr71100Shown(*sensor, kStarts[range], c.TempUnit), limits.StartLow,
                              limits.StartHigh);
    c.ShownEnd =
        std::clamp(Kr71100Shown(*sensor, kEnds[range], c.TempUnit), limits.EndLow, limits.EndHigh);
    c.Output = i % 10;
    c.Kennlinie = (i / 10) % 2;
    c.Fehler = (i / 20) % 4;
    c.OutBegin = 4.0f;
    c.OutEnd = 20.0f;
    const TKr71100Views v = ComputeKr71100Views(c, QLocale(), QColor(0xF0, 0xF0, 0xF0));

    anschaltung.setPixmap(PicturePixmap(v.Input.Picture, anschaltung.size()));
    diagramm.setPixmap(QPixmap::fromImage(RenderDiagram(v.Diagram)));
    volatile bool valid = ComputeDiagramGeometry(v.Diagram).Valid;
    (void)valid;
    const uint32_t w = v.DipWord;
    dipS1.setPixmap(
        QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 0), DipBankHighlight(w, 0))));
    dipS2.setPixmap(QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 1), 0)));
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rounds = 500;
  bool callgrind = false;
  bool kr71100 = false;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == "--model" && i + 1 < argc) kr71100 = QString::fromLocal8Bit(argv[++i]) == "kr71100";
    if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, atoi(argv[++i]));
    if (a == "--callgrind") callgrind = true;
  }

  TViews views;
  auto update = [&](int i) { kr71100 ? views.UpdateKr71100(i) : views.Update(i); };
  // Warm-up: the window loads its pictures and fonts at start-up, not per click.
  for (int i = 0; i < 20; ++i) update(i);

  std::vector<double> ms;
  ms.reserve(rounds);
  if (callgrind) CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    t.start();
    update(i);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  if (callgrind) CALLGRIND_STOP_INSTRUMENTATION;

  std::sort(ms.begin(), ms.end());
  std::printf("%sUpdateViews drawing (%d rounds): median %.3f ms, min %.3f ms, max %.3f ms\n",
              kr71100 ? "KR71100 " : "", rounds, ms[ms.size() / 2], ms.front(), ms.back());
  return 0;
}
