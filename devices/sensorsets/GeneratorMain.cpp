// vestrin-sensorset-gen: writes the three sensor-set images the program
// carries (resources/sensorsets/IDR_SensorSet1 ... 3) from the reference
// curves, and with --errors reports how closely each table follows its curve.
//
//   vestrin-sensorset-gen --out DIR     write IDR_SensorSet1..3 into DIR
//   vestrin-sensorset-gen --errors      per table: largest interpolation error

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "ReferenceCurves.h"
#include "SensorSetLayout.h"

namespace {

int Usage() {
  std::fputs("usage: vestrin-sensorset-gen --out DIR | --errors\n", stderr);
  return 2;
}

int WriteSets(const std::string& dir) {
  for (const sensorsets::SetDefinition& set : sensorsets::AllSets()) {
    const std::vector<uint8_t> image = sensorsets::BuildSetImage(set);
    if (image.empty()) {
      std::fprintf(stderr, "set %u does not come out in its layout\n", set.number);
      return 1;
    }
    const std::string path = dir + "/IDR_SensorSet" + std::to_string(set.number);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), image.size());
  }
  return 0;
}

int ReportErrors() {
  // The end points carry the values the device expects; where those differ from the
  // curve, the difference (in °C) shows in the end segments' error.
  auto endOffset = [](const sensorsets::TableDefinition& t, const sensorsets::Point& p) {
    if (t.curve == sensorsets::Curve::Linear) return 0.0;
    const double slope = sensorsets::ReferenceValue(t.curve, p.celsius + 0.5) -
                         sensorsets::ReferenceValue(t.curve, p.celsius - 0.5);
    return (p.value - sensorsets::ReferenceValue(t.curve, p.celsius)) / slope;
  };
  std::printf("%-7s %6s %10s %10s %12s %12s\n", "table", "points", "max err °C", "at °C",
              "first end °C", "last end °C");
  for (const sensorsets::TableDefinition& t : sensorsets::AllTables()) {
    const auto& points = sensorsets::TablePoints(t.curve);
    const auto e = sensorsets::TableError(t.curve, points);
    std::printf("%-7s %6zu %10.4f %10.3f %12.4f %12.4f\n",
                std::string(sensorsets::CurveName(t.curve)).c_str(), points.size(), e.celsius, e.at,
                endOffset(t, t.first), endOffset(t, t.last));
  }
  std::printf("\nsilicon sensors, R(T) = R25 (1 + a (T - 25) + b (T - 25)^2):\n");
  for (auto c :
       {sensorsets::Curve::SiliconK1, sensorsets::Curve::SiliconK2, sensorsets::Curve::SiliconK3,
        sensorsets::Curve::SiliconK4, sensorsets::Curve::SiliconK5, sensorsets::Curve::SiliconK6}) {
    const auto m = sensorsets::SiliconCoefficients(c);
    std::printf("%-3s R25 = %.3f Ohm  a = %.6e /K  b = %.6e /K^2\n",
                std::string(sensorsets::CurveName(c)).c_str(), m.r25, m.a, m.b);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--out") == 0) return WriteSets(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "--errors") == 0) return ReportErrors();
  return Usage();
}
