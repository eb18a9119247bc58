// Texts of the K38R71400 window; the German ASCII texts are the sources, the
// catalogs (resources/i18n/<lang>/k38r71400.po) translate them.
#include "K38r71400Strings.h"

ResourceUnit& K38r71400Strings() {
  static ResourceUnit unit("k38r71400", {
      {"rssensor", "Sensor"},
      {"rskompensation", "Kompensation"},
      {"rstemperaturmessbereich", "Temperatur-Messbereich"},
      {"rsmessbereichsanfang", "Messbereichsanfang"},
      {"rsmessbereichsende", "Messbereichsende"},
      {"rsausgang", "Ausgang"},
      {"rskennlinie", "Kennlinie"},
      {"rsbeifehler", "bei Fehler"},
      {"rspt100", "Pt 100"},
      {"rspt1000", "Pt 1000"},
      {"rsni100", "Ni 100"},
      {"rstypj", "Typ J"},
      {"rstypk", "Typ K"},
      {"rssteigend", "steigend"},
      {"rsfallend", "fallend"},
      {"rsintern", "intern"},
      {"rsextern", "extern"},
      {"rsaus", "aus"},
      {"rsminspanne50c", "min. Spanne = 50 K !"},
      {"rstemp", "Temp:"},
      {"rscausgang", "\xC2\xB0" "C - Ausgang:"},
      {"rsdipschaltersindnicht", "DIP-Schalter sind nicht alle auf OFF"},
      {"rsok", "OK"},
      {"rsdipschalter", "DIP-Schalter:"},
  });
  return unit;
}
