#include "TeachInStrings.h"

ResourceUnit& TeachInStrings() {
  static ResourceUnit unit("teachin", {
                                          {"rsteachin", "TeachIN"},
                                          {"rsschleppzeige", "Schleppzeiger"},
                                          {"rsspeichern", "Speichern"},
                                          {"rsabbrechen", "Abbrechen"},
                                          {"rsman", "MAN"},
                                          {"rsset", "SET"},
                                          {"rsmanuelleendp", "Manuelle Endpunkte"},
                                          {"rsfehlercom", "keine Kommunikation"},
                                          {"rsfehlerteachunzulaessig", "TeachIN unzulaessig"},
                                          {"rsfehlerteachnurpcbetrieb", "FehlerTeachNurPcBetrieb"},
                                      });
  return unit;
}
