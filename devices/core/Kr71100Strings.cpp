// Texts of the KR71100 window; the German ASCII texts are the sources, the
// catalogs (resources/i18n/<lang>/kr71100.po) translate them.
#include "Kr71100Strings.h"

ResourceUnit& Kr71100Strings() {
  static ResourceUnit unit("kr71100",
                           {
                               // Diagram readout.
                               {"rstemp", "Temp:"},
                               {"rsinput", "Input:"},
                               {"rspotentiometer", "Potentiometer:"},
                               {"rscausgang", " - Ausgang:"},
                               // Terminal hover.
                               // Connection and cold-junction compensation.
                               {"rsintern", "intern"},
                               {"rsextern", "extern"},
                               {"rsaus", "aus"},
                               {"rsmanuell", "Manuell"},
                               {"rsanschluss", "Anschluss"},
                               {"rskompensation", "Kompensation"},
                               // Field labels.
                               {"rssensortyp", "Sensortyp"},
                               {"rsmessbereich", "Messbereich"},
                               {"rsbis", "bis"},
                               {"rsofs2wire", "Ofs2Wire"},
                               {"rsmantemp", "ManTemp"},
                               {"rsminspanne50c", "min. Spanne"},
                               {"rsausgang", "Ausgang"},
                               {"rskennlinie", "Kennlinie"},
                               {"rsbeifehler", "bei Fehler"},
                               {"rssteigend", "steigend"},
                               {"rsfallend", "fallend"},
                               // Outputs and the behaviour on error.
                               {"rsspgausgeinstellbar", "Spannungsausgang einstellbar"},
                               {"rsstromausgeinstellbar", "Stromausgang einstellbar"},
                               {"rsaufsteuernd", "aufsteuernd"},
                               {"rsabsteuernd", "absteuernd"},
                               // DIP note, tool buttons.
                               {"rsdieseeinstel", "Diese Einstellung ist nur im PC-Mode moeglich"},
                               {"rseingebbareke", "Eingebbare Kennlinie"},
                               {"rsteachinfunkt", "TeachIN - Funktion"},
                               // Report lines and the characteristic page.
                               {"rsdipschalter", "DIP-Schalter:"},
                               {"rssensor", "Sensor"},
                               {"rsmessbereichsanfang", "Messbereichsanfang"},
                               {"rsmessbereichsende", "Messbereichsende"},
                               {"rsausgangsbere", "Ausgangsbereich"},
                               {"rsdatum", "Datum"},
                               {"rssensortext", "Sensortext"},
                               {"rseingangssign", "Eingangssignal"},
                               {"rseingangswert", "Eingangswert [Ohm]"},
                               {"rseingangswert2", "Eingangswert [mV]"},
                               {"rstemperaturc", "Temperatur [°C]"},
                           });
  return unit;
}
