// Texts of the K38R72100 window; the German ASCII texts are the sources, the
// catalogs (resources/i18n/<lang>/k38r72100.po) translate them.
#include "K38r72100Strings.h"

ResourceUnit& K38r72100Strings() {
  static ResourceUnit unit("k38r72100", {
                                            {"rssensortyp", "Sensortyp"},
                                            {"rsanschluss", "Anschluss"},
                                            {"rskompensation", "Kompensation"},
                                            {"rsintern", "intern"},
                                            {"rsextern", "extern"},
                                            {"rsaus", "aus"},
                                            {"rsmanuell", "Manuell"},
                                            {"rsmessbereich", "Messbereich"},
                                            {"rsbis", "bis"},
                                            {"rsofs2wire", "Ofs2Wire"},
                                            {"rsmantemp", "ManTemp"},
                                            {"rsminspanne50c", "min. Spanne = 50 K !"},
                                            {"rsausgang", "Ausgang"},
                                            {"rskennlinie", "Kennlinie"},
                                            {"rsbeifehler", "bei Fehler"},
                                            {"rssteigend", "steigend"},
                                            {"rsfallend", "fallend"},
                                            {"rstemp", "Temp:"},
                                            {"rsinput", "Input:"},
                                            {"rspotentiometer", "Potentiometer:"},
                                            {"rscausgang", " - Ausgang:"},
                                            {"rssensor", "Sensor"},
                                            {"rsmessbereichsanfang", "Messbereichsanfang"},
                                            {"rsmessbereichsende", "Messbereichsende"},
                                        });
  return unit;
}
