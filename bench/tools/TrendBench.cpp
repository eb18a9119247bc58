// The diagnosis window's trend over a long session, in simulated time:
//
// 1. Memory: a day of polls at 500 ms (172,800) into the history, the chart
//    redrawn every 30 simulated seconds as the window would (it redraws at
//    every poll; sampling keeps the run short). Prints the growth of the
//    process's resident memory and what the history itself holds.
// 2. Redraw: with that day of history, the chart's update (decimation and
//    series) plus one paint of the chart into an image, for each time window;
//    median and 90th percentile of --count runs.
// 3. Recording: one CSV line written and flushed to a file, median.
//
//   bench_tools_trend [--count N]
//
// Targets: median redraw under 5 ms in every window (this thread's processor
// time; the wall time is printed beside it), memory growth under 20 MB. Exit
// code 0 when both are met, 1 when not.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "CsvRecorder.h"
#include "TrendChart.h"
#include "TrendHistory.h"

namespace {

constexpr size_t kDay = 172800;
constexpr double kPoll = 0.5;
constexpr double kRedrawTargetMs = 5.0;
constexpr double kMemoryTargetMb = 20.0;

double ResidentMb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// A drifting value with noise, a sensor break of ten minutes every six hours
// and a lost answer now and then.
TTrendPoint Poll(size_t i) {
  TTrendPoint p;
  p.Seconds = i * kPoll;
  if (i % 997 == 500) {
    p.Gap = true;
    return p;
  }
  p.Primary = 20.0 + 5.0 * std::sin(i / 3000.0) + 0.2 * std::sin(i * 1.7);
  p.Error = i % 43200 < 1200;
  p.Output = p.Error ? 21.0 : 4.0 + 16.0 * (p.Primary - 10.0) / 20.0;
  return p;
}

// This thread's processor time in ms: on a machine shared with other work the
// wall clock also counts their share.
double CpuMs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Percentile90(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() * 9 / 10];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int count = 50;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i)
    if (args[i] == "--count") count = std::max(1, args[i + 1].toInt());

  TTrendChart chart;
  chart.resize(640, 300);
  chart.SetTexts("Primary", "Output", "Error", "No answer");
  chart.SetUnits(QString::fromUtf8("°C"), "mA");
  chart.show();
  QApplication::processEvents();
  QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
  const QDateTime start = QDateTime::currentDateTime();

  // 1. Memory over a day.
  TTrendHistory history;
  const double before = ResidentMb();
  for (size_t i = 0; i < kDay; ++i) {
    history.Add(Poll(i));
    if (i % 60 == 0) chart.Redraw(history, TTrendHistory::TWindow::TenMinutes, start);
  }
  QApplication::processEvents();
  const double after = ResidentMb();
  const double growth = after - before;
  std::printf("24 h of polls at 500 ms: %zu polls, tail %zu, buckets %zu of %.0f s\n",
              history.Polls(), history.Tail().size(), history.BucketCount(), history.BucketSeconds());
  std::printf("history holds %.2f MB; resident memory %.1f -> %.1f MB, growth %.1f MB (target < %.0f MB)\n",
              history.MemoryBytes() / (1024.0 * 1024.0), before, after, growth, kMemoryTargetMb);

  // 2. Redraw with a day of history.
  const char* names[] = {"1 min", "10 min", "1 h", "all"};
  double worst = 0, worstCpu = 0;
  std::printf("%-8s %6s %10s %10s %10s %8s %10s\n", "window", "runs", "update ms", "paint ms",
              "redraw ms", "p90 ms", "cpu ms");
  for (int w = 0; w < 4; ++w) {
    const auto window = static_cast<TTrendHistory::TWindow>(w);
    std::vector<double> update, paint, total, cpu;
    for (int i = 0; i <= count; ++i) {
      // The newest poll arrives, as in the window.
      history.Add(Poll(kDay + static_cast<size_t>(w * (count + 1) + i)));
      QElapsedTimer t;
      t.start();
      const double cpu0 = CpuMs();
      chart.Redraw(history, window, start);
      const double u = t.nsecsElapsed() / 1e6;
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        chart.render(&painter);
      }
      const double all = t.nsecsElapsed() / 1e6;
      const double cpuAll = CpuMs() - cpu0;
      if (i == 0) continue;  // warm-up
      cpu.push_back(cpuAll);
      update.push_back(u);
      paint.push_back(all - u);
      total.push_back(all);
    }
    const double m = Median(total);
    worst = std::max(worst, m);
    worstCpu = std::max(worstCpu, Median(cpu));
    std::printf("%-8s %6d %10.3f %10.3f %10.3f %8.3f %10.3f\n", names[w], count, Median(update),
                Median(paint), m, Percentile90(total), Median(cpu));
  }
  // Judged on processor time: on a machine shared with other work the wall
  // clock also counts their share (both are printed).
  std::printf("target: median redraw < %.0f ms: %s (worst window %.3f ms processor, %.3f ms wall)\n",
              kRedrawTargetMs, worstCpu < kRedrawTargetMs ? "met" : "NOT met", worstCpu, worst);

  // 3. One recorded line, written and flushed.
  QTemporaryDir dir;
  TCsvRecorder recorder;
  recorder.Open(dir.filePath("bench.csv"), {"KR71300", 12345678u, "TT-101"});
  std::vector<double> line;
  for (int i = 0; i < 2000; ++i) {
    TTrendSample s;
    s.Time = start.addMSecs(i * 500);
    s.Primary = 20.5 + i * 0.001;
    s.PrimaryUnit = QString::fromUtf8("°C");
    s.Output = 12.0;
    s.OutputUnit = "mA";
    s.OutputPercent = 50.0;
    s.Status = 0;
    QElapsedTimer t;
    t.start();
    recorder.Append(s);
    line.push_back(t.nsecsElapsed() / 1e3);
  }
  std::printf("recording: one line written and flushed, median %.1f us, p90 %.1f us\n",
              Median(line), Percentile90(line));

  const bool met = worstCpu < kRedrawTargetMs && growth < kMemoryTargetMb;
  return met ? 0 : 1;
}
