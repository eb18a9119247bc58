// Texts of the temperature-transmitter window (KR71300, KR71500, KR71700,
// KR71900: one design, one unit "kr713x0"); the German ASCII texts are the
// sources, the catalogs (resources/i18n/<lang>/kr713x0.po) translate them.
// The frame's texts are in FrameStrings().
#include "Kr713x0Strings.h"

ResourceUnit& Kr713x0Strings() {
  static ResourceUnit unit("kr713x0", {
      {"rstemp", "Temp:"},
      {"rscausgang", " - Ausgang:"},
      {"rssensortyp", "Sensortyp"},
      {"rskompensation", "Kompensation"},
      {"rsminspanne50c", "min. Spanne = 50 K !"},
      {"rsausgang", "Ausgang"},
      {"rskennlinie", "Kennlinie"},
      {"rssteigend", "steigend"},
      {"rsfallend", "fallend"},
      {"rsbeifehler", "bei Fehler"},
      {"rsanschluss", "Anschluss"},
      {"rsmessbereich", "Messbereich"},
      {"rsbis", "bis"},
      {"rssensor", "Sensor"},
      {"rsmessbereichsanfang", "Messbereichsanfang"},
      {"rsmessbereichsende", "Messbereichsende"},
      {"rsdipschalter", "DIP-Schalter:"},
      {"rsintern", "intern"},
      {"rsaus", "aus"},
  });
  return unit;
}
