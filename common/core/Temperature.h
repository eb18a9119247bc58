#pragma once
// Temperatures are stored and sent in degrees Celsius; the windows show them in
// the unit the user picked (0 = °C, 1 = °F).

inline double ToDisplayTemp(double celsius, int tempUnit) {
  return tempUnit == 1 ? celsius * 1.8 + 32.0 : celsius;
}
inline double FromDisplayTemp(double shown, int tempUnit) {
  return tempUnit == 1 ? (shown - 32.0) / 1.8 : shown;
}
inline double ToDisplaySpan(double spanCelsius, int tempUnit) {
  return tempUnit == 1 ? spanCelsius * 1.8 : spanCelsius;
}
