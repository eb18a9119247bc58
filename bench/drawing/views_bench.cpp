// Times what UpdateViews draws in a KR713x0 window, with the same calls the
// window makes: the wiring picture, the transfer-function diagram and the two
// DIP banks, each set on a label of its own size. The parameters change every
// round (output, characteristic, error, range), as they do when a user clicks.
//
//   drawing_views_bench [--rounds N] [--callgrind]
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
    dipS1.setPixmap(QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 0), DipBankHighlight(w, 0))));
    dipS2.setPixmap(QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 1), 0)));
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rounds = 500;
  bool callgrind = false;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, atoi(argv[++i]));
    if (a == "--callgrind") callgrind = true;
  }

  TViews views;
  // Warm-up: the window loads its pictures and fonts at start-up, not per click.
  for (int i = 0; i < 20; ++i) views.Update(i);

  std::vector<double> ms;
  ms.reserve(rounds);
  if (callgrind) CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    t.start();
    views.Update(i);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  if (callgrind) CALLGRIND_STOP_INSTRUMENTATION;

  std::sort(ms.begin(), ms.end());
  std::printf("UpdateViews drawing (%d rounds): median %.3f ms, min %.3f ms, max %.3f ms\n", rounds,
              ms[ms.size() / 2], ms.front(), ms.back());
  return 0;
}
