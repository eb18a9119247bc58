#include "AppStrings.h"

// The sources are the German texts in plain ASCII; every catalog, German
// included, supplies the displayed form.

ResourceUnit& MainStrings() {
  // clang-format off
  static ResourceUnit unit("main", {
    {"rsdatei",                 "Datei"},
    {"rsoeffnen",               "Oeffnen"},
    {"rsbeenden",               "Beenden"},
    {"rseinstellungen",         "Einstellungen"},
    {"rsdeutsch",               "Deutsch"},
    {"rsenglish",               "English"},
    {"rskommunikation",         "Kommunikation ..."},
    {"rshilfe",                 "Hilfe"},
    {"rshilfethemen",           "Hilfethemen Online"},
    {"rszurwebsite",            "Zur Website"},
    {"rsnachupdatessuchen",     "Nach Updates suchen"},
    {"rsuebertalvonex",         "Ueber"},
    {"rseinstellungenkommuni",  "Einstellungen - Kommunikation"},
    {"rsanschluss",             "Anschluss"},
    {"rskeincom",               "kein COM"},
    {"rsversion",               "Version"},
    {"rsprogrammbeenden",       "Programm beenden"},
    {"rsgeraetauswaehlen",      "Geraet auswaehlen"},
    {"rsautomatischauswaehle",  "Automatisch auswaehlen"},
    {"rsfehlerbeimlesenderda",  "Fehler beim Lesen der Datei!"},
    {"rsdateifehlerhaft",       "Datei fehlerhaft!"},
    {"rsopendialogfilter",      "Geraetedaten (*.dat)|*.dat|Alle Dateien (*.*)|*.*"},
    {"rssavepdfdialogfilter",   "PDF-Dateien (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*"},
    {"rscomportauswa",          "COM-Port Auswahl anzeigen"},
    {"rsnachschreibenpruefen",  "Nach dem Schreiben pruefen"},
  });
  // clang-format on
  return unit;
}

ResourceUnit& AboutStrings() {
  // clang-format off
  static ResourceUnit unit("about", {
    {"rseinstellprogrammfuer",  "Einstellprogramm fuer %s-Geraete"},
    {"rscbstartinfo",           "Diese Info beim Start zeigen"},
    {"rsverwendungshinweis",    "Verwendungshinweis"},
    {"rsverwendungshinweis1",   "Verwendungshinweis1"},
    {"rsverwendungshinweis2",   "Verwendungshinweis2"},
    {"rsverwendungshinweis3",   "Verwendungshinweis3"},
    {"rsverwendungshinweis4",   "Verwendungshinweis4"},
    {"rscloseinfo",             "Close info"},
    {"rsrechtehinweis",         "Copyright (c) OEM. Alle Rechte vorbehalten."},
    {"rsbildnachweis",          "Bilder: eigene Zeichnungen"},
  });
  // clang-format on
  return unit;
}
