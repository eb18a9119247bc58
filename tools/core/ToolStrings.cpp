#include "ToolStrings.h"

ResourceUnit& DiagStrings() {
  static ResourceUnit unit(
      "diag", {
                  {"rsdiagnose", "Diagnose"},
                  {"rstemperatur", "Temperatur"},
                  {"rsvergleichsstelle", "Vergleichsstelle"},
                  {"rsausgang", "Ausgang"},
                  {"rsmesswertausserhalbde", "Messwert ausserhalb des Messbereichs"},
                  {"rssensorbrucherkannt", "Sensorbruch erkannt"},
                  {"rsmessbereichsanfangen", "Messbereichsanfang, -ende oder -spanne falsch"},
                  {"rssensortypoderanschlu", "Sensortyp oder Anschlussart falsch"},
                  {"rsgeraetefehleraustaus", "Geraetefehler, Austausch notwendig"},
                  {"rsschliessen", "Schliessen"},
                  {"rsfehlercom", "keine Kommunikation"},
                  {"rsfehlerdiagunzulaessig", "Diagnose unzulaessig"},
                  {"rsfirmware", "Firmware: "},
                  {"rserrorout", "ERROROUT"},
                  {"rssimulationaktiv", "Simulation aktiv"},
                  {"rszeitfenster", "Zeitfenster:"},
                  {"rseineminute", "1 min"},
                  {"rszehnminuten", "10 min"},
                  {"rseinestunde", "1 h"},
                  {"rsalles", "Alles"},
                  {"rsanhalten", "Anhalten"},
                  {"rsweiter", "Weiter"},
                  {"rsaufzeichnen", "Aufzeichnen ..."},
                  {"rsaufzeichnentitel", "Aufzeichnen"},
                  {"rsstop", "Stop"},
                  {"rscsvfilter", "CSV-Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*"},
                  {"rsaufzeichnung", "Aufzeichnung: %1, %2, %3 Zeilen"},
                  {"rsaufzeichnungfehler", "Aufzeichnung beendet, die Datei kann nicht geschrieben werden:\n%1"},
                  {"rsmesswert", "Messwert"},
                  {"rsfehler", "Fehler"},
                  {"rskeineantwort", "Keine Antwort"},
              });
  return unit;
}

ResourceUnit& SimulationStrings() {
  static ResourceUnit unit(
      "simulation",
      {
          {"rssimulation", "Simulation"},
          {"rsschliessen", "Schliessen"},
          {"rssimulationenabschalt", "Simulationen abschalten"},
          {"rssimulationvonpotiein", "Simulation von Poti-Eingangssignalen"},
          {"rssimulationvonmveinga", "Simulation von mV-Eingangssignalen"},
          {"rssimulationvonceingan", "Simulation von \u00B0C-Eingangssignalen"},
          {"rssimulationvonmaausga", "Simulation von mA-Ausgangswerten"},
          {"rssimulationvonvausgan", "Simulation von V-Ausgangswerten"},
          {"rsinbetriebnahmefunkti", "Inbetriebnahme-Funktion simuliert Ausgangswerte"},
          {"rsfehlercom", "keine Kommunikation"},
          {"rsfehlersimunzulaessig", "Simulation unzulaessig"},
          {"rssimulationnochaktiv", "Simulation noch aktiv"},
          {"rsja", "Ja"},
          {"rsnein", "Nein"},
          {"rsabbrechen", "Abbrechen"},
      });
  return unit;
}
