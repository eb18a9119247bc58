#include "ReferenceCurves.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

namespace sensorsets {
namespace {

// One sub-range of a thermocouple reference function: E = sum c_i t^i (mV),
// valid up to `upTo` °C.
struct Piece {
  double upTo;
  std::vector<double> c;  // c0 first
};

double Polynomial(std::span<const double> c, double t) {
  double e = 0.0;
  for (size_t i = c.size(); i-- > 0;) e = e * t + c[i];
  return e;
}

double Piecewise(std::span<const Piece> pieces, double t) {
  for (const Piece& p : pieces)
    if (t <= p.upTo) return Polynomial(p.c, t);
  return Polynomial(pieces.back().c, t);
}

// --- Thermocouples, IEC 60584-1 (ITS-90) -------------------------------------
// Coefficients of the ITS-90 reference functions as published by NIST
// (Monograph 175; srdata.nist.gov/its90/download/allcoeff.tab), which are the
// functions of IEC 60584-1:2013. Read from the public-domain tabulation in the
// thermocouples_reference package (ITS90_nist.py); t in °C, E in mV.

const std::vector<Piece> kTypeB = {
    {630.615,
     {0.0, -0.246508183460e-03, 0.590404211710e-05, -0.132579316360e-08, 0.156682919010e-11,
      -0.169445292400e-14, 0.629903470940e-18}},
    {1820.0,
     {-0.389381686210e+01, 0.285717474700e-01, -0.848851047850e-04, 0.157852801640e-06,
      -0.168353448640e-09, 0.111097940130e-12, -0.445154310330e-16, 0.989756408210e-20,
      -0.937913302890e-24}},
};

const std::vector<Piece> kTypeE = {
    {0.0,
     {0.0, 0.586655087080e-01, 0.454109771240e-04, -0.779980486860e-06, -0.258001608430e-07,
      -0.594525830570e-09, -0.932140586670e-11, -0.102876055340e-12, -0.803701236210e-15,
      -0.439794973910e-17, -0.164147763550e-19, -0.396736195160e-22, -0.558273287210e-25,
      -0.346578420130e-28}},
    {1000.0,
     {0.0, 0.586655087100e-01, 0.450322755820e-04, 0.289084072120e-07, -0.330568966520e-09,
      0.650244032700e-12, -0.191974955040e-15, -0.125366004970e-17, 0.214892175690e-20,
      -0.143880417820e-23, 0.359608994810e-27}},
};

const std::vector<Piece> kTypeJ = {
    {760.0,
     {0.0, 0.503811878150e-01, 0.304758369300e-04, -0.856810657200e-07, 0.132281952950e-09,
      -0.170529583370e-12, 0.209480906970e-15, -0.125383953360e-18, 0.156317256970e-22}},
    {1200.0,
     {0.296456256810e+03, -0.149761277860e+01, 0.317871039240e-02, -0.318476867010e-05,
      0.157208190040e-08, -0.306913690560e-12}},
};

const std::vector<Piece> kTypeK = {
    {0.0,
     {0.0, 0.394501280250e-01, 0.236223735980e-04, -0.328589067840e-06, -0.499048287770e-08,
      -0.675090591730e-10, -0.574103274280e-12, -0.310888728940e-14, -0.104516093650e-16,
      -0.198892668780e-19, -0.163226974860e-22}},
    {1372.0,
     {-0.176004136860e-01, 0.389212049750e-01, 0.185587700320e-04, -0.994575928740e-07,
      0.318409457190e-09, -0.560728448890e-12, 0.560750590590e-15, -0.320207200030e-18,
      0.971511471520e-22, -0.121047212750e-25}},
};
// Type K above 0 °C adds a0 exp(a1 (t - a2)^2), the bump of the nickel leg's
// magnetic transition.
constexpr double kTypeKA0 = 0.118597600000e+00;
constexpr double kTypeKA1 = -0.118343200000e-03;
constexpr double kTypeKA2 = 0.126968600000e+03;

const std::vector<Piece> kTypeN = {
    {0.0,
     {0.0, 0.261591059620e-01, 0.109574842280e-04, -0.938411115540e-07, -0.464120397590e-10,
      -0.263033577160e-11, -0.226534380030e-13, -0.760893007910e-16, -0.934196678350e-19}},
    {1300.0,
     {0.0, 0.259293946010e-01, 0.157101418800e-04, 0.438256272370e-07, -0.252611697940e-09,
      0.643118193390e-12, -0.100634715190e-14, 0.997453389920e-18, -0.608632456070e-21,
      0.208492293390e-24, -0.306821961510e-28}},
};

const std::vector<Piece> kTypeR = {
    {1064.18,
     {0.0, 0.528961729765e-02, 0.139166589782e-04, -0.238855693017e-07, 0.356916001063e-10,
      -0.462347666298e-13, 0.500777441034e-16, -0.373105886191e-19, 0.157716482367e-22,
      -0.281038625251e-26}},
    {1664.5,
     {0.295157925316e+01, -0.252061251332e-02, 0.159564501865e-04, -0.764085947576e-08,
      0.205305291024e-11, -0.293359668173e-15}},
    {1768.1,
     {0.152232118209e+03, -0.268819888545e+00, 0.171280280471e-03, -0.345895706453e-07,
      -0.934633971046e-14}},
};

const std::vector<Piece> kTypeS = {
    {1064.18,
     {0.0, 0.540313308631e-02, 0.125934289740e-04, -0.232477968689e-07, 0.322028823036e-10,
      -0.331465196389e-13, 0.255744251786e-16, -0.125068871393e-19, 0.271443176145e-23}},
    {1664.5,
     {0.132900444085e+01, 0.334509311344e-02, 0.654805192818e-05, -0.164856259209e-08,
      0.129989605174e-13}},
    {1768.1,
     {0.146628232636e+03, -0.258430516752e+00, 0.163693574641e-03, -0.330439046987e-07,
      -0.943223690612e-14}},
};

const std::vector<Piece> kTypeT = {
    {0.0,
     {0.0, 0.387481063640e-01, 0.441944343470e-04, 0.118443231050e-06, 0.200329735540e-07,
      0.901380195590e-09, 0.226511565930e-10, 0.360711542050e-12, 0.384939398830e-14,
      0.282135219250e-16, 0.142515947790e-18, 0.487686622860e-21, 0.107955392700e-23,
      0.139450270620e-26, 0.797951539270e-30}},
    {400.0,
     {0.0, 0.387481063640e-01, 0.332922278800e-04, 0.206182434040e-06, -0.218822568460e-08,
      0.109968809280e-10, -0.308157587720e-13, 0.454791352900e-16, -0.275129016730e-19}},
};

// --- Tungsten-rhenium ----------------------------------------------------------
// The W5Re/W26Re (C) and W3Re/W25Re (D) reference functions of ASTM E988 as
// tabulated in the thermocouple makers' "Tungsten-Rhenium Thermocouples
// Calibration Equivalents" sheet; coefficients as converted to °C/mV in the
// public-domain thermocouples_reference package (IPTS68_CDG.py). These curves
// predate ITS-90; the difference (< 1.1 °C at 2500 °C) is far below the
// tolerance of these thermocouples.
const std::vector<Piece> kTypeC = {
    {2320.0,
     {0.0, 1.3387722982319094e-02, 1.2252598548103214e-05, -1.0489145155399067e-08,
      3.6006582486412798e-12, -4.9446064258560002e-16}},
};
const std::vector<Piece> kTypeD = {
    {783.0, {0.0, 9.5685256e-3, 2.0592621e-5, -1.8464573e-8, 7.9498033e-12, -1.4240735e-15}},
    {2320.0, {0.0, 9.9109462e-3, 1.8666488e-5, -1.4935266e-8, 5.3743821e-12, -7.9026726e-16}},
};

// --- DIN 43710 -------------------------------------------------------------------
// DIN 43710 defines types L and U by their basic values ("Grundwerte") in
// steps of 100 °C, not by a function. Between them the curve is the natural
// cubic spline through those values, which is smooth and reproduces every
// published value exactly.
struct Knot {
  double t;
  double e;
};
// clang-format off
constexpr std::array<Knot, 12> kTypeLValues = {{
    {-200, -8.15}, {-100, -4.75}, {0, 0.0}, {100, 5.37}, {200, 10.95}, {300, 16.56},
    {400, 22.16}, {500, 27.85}, {600, 33.67}, {700, 39.72}, {800, 46.22}, {900, 53.14}}};
constexpr std::array<Knot, 9> kTypeUValues = {{
    {-200, -5.70}, {-100, -3.40}, {0, 0.0}, {100, 4.25}, {200, 9.20}, {300, 14.90},
    {400, 21.00}, {500, 27.41}, {600, 34.31}}};
// clang-format on

// Natural cubic spline through equally spaced knots (spacing h).
class Spline {
 public:
  explicit Spline(std::span<const Knot> knots) : k_(knots.begin(), knots.end()) {
    const size_t n = k_.size();
    m_.assign(n, 0.0);  // second derivatives; 0 at both ends (natural spline)
    const double h = k_[1].t - k_[0].t;
    // Tridiagonal system 4 m_i + m_{i-1} + m_{i+1} = 6 (e_{i+1} - 2 e_i + e_{i-1}) / h^2.
    std::vector<double> diag(n, 4.0), rhs(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i)
      rhs[i] = 6.0 * (k_[i + 1].e - 2.0 * k_[i].e + k_[i - 1].e) / (h * h);
    for (size_t i = 2; i + 1 < n; ++i) {
      const double w = 1.0 / diag[i - 1];
      diag[i] -= w;
      rhs[i] -= w * rhs[i - 1];
    }
    for (size_t i = n - 2; i >= 1; --i) {
      m_[i] = (rhs[i] - (i + 2 < n ? m_[i + 1] : 0.0)) / diag[i];
      if (i == 1) break;
    }
  }

  double operator()(double t) const {
    size_t i = 0;
    while (i + 2 < k_.size() && t > k_[i + 1].t) ++i;
    const double h = k_[i + 1].t - k_[i].t;
    const double a = (k_[i + 1].t - t) / h, b = (t - k_[i].t) / h;
    return a * k_[i].e + b * k_[i + 1].e +
           ((a * a * a - a) * m_[i] + (b * b * b - b) * m_[i + 1]) * h * h / 6.0;
  }

 private:
  std::vector<Knot> k_;
  std::vector<double> m_;
};

// --- Resistance thermometers -------------------------------------------------
// IEC 60751:2008, Callendar-Van Dusen: R = R0 (1 + A t + B t^2 + C (t - 100) t^3),
// the C term only below 0 °C.
constexpr double kPtR0 = 100.0;
constexpr double kPtA = 3.9083e-3;
constexpr double kPtB = -5.775e-7;
constexpr double kPtC = -4.183e-12;

// DIN 43760 (Ni 100): R = R0 (1 + A t + B t^2 + D t^4 + F t^6).
constexpr double kNiR0 = 100.0;
constexpr double kNiA = 5.485e-3;
constexpr double kNiB = 6.650e-6;
constexpr double kNiD = 2.805e-11;
constexpr double kNiF = -2.000e-17;

// --- Silicon sensors ---------------------------------------------------------
// The makers of silicon spreading-resistance sensors publish their curves as
// R(T) = R25 (1 + a (T - 25) + b (T - 25)^2). With R25 fixed at the nominal
// value of the family, a and b follow from the first and the last point of
// the table, so the curve runs exactly through both. K4 belongs to the
// family rated by its resistance at 100 °C (1000 Ohm); there R25 is the third
// unknown and the curve runs through (100, 1000) as well.
struct SiliconFit {
  double t1, r1, t2, r2;  // first and last point of the table
  double r25;             // nominal R25, or 0 for the family rated at 100 °C
};
constexpr SiliconFit kSiliconFits[] = {
    {-50, 518.0, 150, 2235.0, 1000.0},   // K1
    {-55, 490.0, 150, 2211.0, 1000.0},   // K2
    {-55, 500.0, 175, 2535.0, 1000.0},   // K3
    {-40, 359.0, 300, 2624.0, 0.0},      // K4: R(100) = 1000
    {-50, 1036.0, 150, 4470.0, 2000.0},  // K5
    {-55, 980.0, 150, 4280.0, 2000.0},   // K6
};

// Solves r_i / R25 - 1 = a x_i + b x_i^2 (x_i = t_i - 25) for a and b.
SiliconModel SolveAB(double r25, double t1, double r1, double t2, double r2) {
  const double x1 = t1 - 25.0, x2 = t2 - 25.0;
  const double y1 = r1 / r25 - 1.0, y2 = r2 / r25 - 1.0;
  const double det = x1 * x2 * x2 - x2 * x1 * x1;
  return {r25, (y1 * x2 * x2 - y2 * x1 * x1) / det, (x1 * y2 - x2 * y1) / det};
}

SiliconModel Fit(const SiliconFit& f) {
  if (f.r25 > 0.0) return SolveAB(f.r25, f.t1, f.r1, f.t2, f.r2);
  // R25 unknown: the ratio R(100) / R25 must come out of the same a, b. Find
  // R25 by bisection on the residual at 100 °C (monotone in R25).
  double lo = 100.0, hi = 1000.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    const SiliconModel m = SolveAB(mid, f.t1, f.r1, f.t2, f.r2);
    const double r100 = mid * (1.0 + m.a * 75.0 + m.b * 75.0 * 75.0);
    (r100 > 1000.0 ? hi : lo) = mid;
  }
  return SolveAB(0.5 * (lo + hi), f.t1, f.r1, f.t2, f.r2);
}

}  // namespace

std::string_view CurveName(Curve curve) {
  switch (curve) {
    case Curve::Linear:
      return "linear";
    case Curve::Pt100:
      return "Pt";
    case Curve::Ni100:
      return "Ni";
    case Curve::TypeB:
      return "B";
    case Curve::TypeE:
      return "E";
    case Curve::TypeJ:
      return "J";
    case Curve::TypeK:
      return "K";
    case Curve::TypeN:
      return "N";
    case Curve::TypeR:
      return "R";
    case Curve::TypeS:
      return "S";
    case Curve::TypeT:
      return "T";
    case Curve::TypeC:
      return "C";
    case Curve::TypeD:
      return "D";
    case Curve::TypeL:
      return "L";
    case Curve::TypeU:
      return "U";
    case Curve::SiliconK1:
      return "K1";
    case Curve::SiliconK2:
      return "K2";
    case Curve::SiliconK3:
      return "K3";
    case Curve::SiliconK4:
      return "K4";
    case Curve::SiliconK5:
      return "K5";
    case Curve::SiliconK6:
      return "K6";
  }
  return "?";
}

SiliconModel SiliconCoefficients(Curve curve) {
  static const std::array<SiliconModel, 6> kModels = [] {
    std::array<SiliconModel, 6> m{};
    for (size_t i = 0; i < m.size(); ++i) m[i] = Fit(kSiliconFits[i]);
    return m;
  }();
  const int k = static_cast<int>(curve) - static_cast<int>(Curve::SiliconK1);
  if (k < 0 || k >= 6) return {0.0, 0.0, 0.0};
  return kModels[static_cast<size_t>(k)];
}

double ReferenceValue(Curve curve, double t) {
  switch (curve) {
    case Curve::Linear:
      return 0.0;
    case Curve::Pt100: {
      const double c = t < 0.0 ? kPtC * (t - 100.0) * t * t * t : 0.0;
      return kPtR0 * (1.0 + kPtA * t + kPtB * t * t + c);
    }
    case Curve::Ni100: {
      const double t2 = t * t;
      return kNiR0 * (1.0 + kNiA * t + kNiB * t2 + kNiD * t2 * t2 + kNiF * t2 * t2 * t2);
    }
    case Curve::TypeB:
      return Piecewise(kTypeB, t);
    case Curve::TypeE:
      return Piecewise(kTypeE, t);
    case Curve::TypeJ:
      return Piecewise(kTypeJ, t);
    case Curve::TypeK: {
      const double e = Piecewise(kTypeK, t);
      if (t <= 0.0) return e;
      const double d = t - kTypeKA2;
      return e + kTypeKA0 * std::exp(kTypeKA1 * d * d);
    }
    case Curve::TypeN:
      return Piecewise(kTypeN, t);
    case Curve::TypeR:
      return Piecewise(kTypeR, t);
    case Curve::TypeS:
      return Piecewise(kTypeS, t);
    case Curve::TypeT:
      return Piecewise(kTypeT, t);
    case Curve::TypeC:
      return Piecewise(kTypeC, t);
    case Curve::TypeD:
      return Piecewise(kTypeD, t);
    case Curve::TypeL: {
      static const Spline spline(kTypeLValues);
      return spline(t);
    }
    case Curve::TypeU: {
      static const Spline spline(kTypeUValues);
      return spline(t);
    }
    case Curve::SiliconK1:
    case Curve::SiliconK2:
    case Curve::SiliconK3:
    case Curve::SiliconK4:
    case Curve::SiliconK5:
    case Curve::SiliconK6: {
      const SiliconModel m = SiliconCoefficients(curve);
      const double x = t - 25.0;
      return m.r25 * (1.0 + m.a * x + m.b * x * x);
    }
  }
  return 0.0;
}

}  // namespace sensorsets
