#include "TerminalStrings.h"

ResourceUnit& TerminalStrings() {
  static ResourceUnit unit("terminal", {
                                           {"rshilfsenergieminus", "Hilfsenergie -"},
                                           {"rshilfsenergieplus", "Hilfsenergie +"},
                                           {"rsausgangminus", "Ausgang -"},
                                           {"rsausgangplus", "Ausgang +"},
                                           {"rseingang", "Eingang"},
                                           {"rs4leiter", "4-Leiter"},
                                           {"rs3leiter", "3-Leiter"},
                                           {"rs2leiter", "2-Leiter"},
                                       });
  return unit;
}
