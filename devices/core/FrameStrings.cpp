#include "FrameStrings.h"

#include <QStringList>
#include <array>
#include <utility>

namespace {

// Enum order; the German ASCII source texts, which the catalogs translate.
// clang-format off
constexpr std::array<std::pair<const char*, const char*>, 59> kFrameTexts = {{
  {"rsdatei", "Datei"},
  {"rsoeffnen", "Oeffnen"},
  {"rsspeichern", "Speichern"},
  {"rsspeichernunter", "Speichern unter"},
  {"rsexportalspdf", "Export als PDF"},
  {"rsdrucken", "Drucken"},
  {"rszurueck", "Zurueck"},
  {"rsgeraet", "Geraet"},
  {"rsausdemgeraetladen", "Aus dem Geraet laden"},
  {"rsimgeraetspeichern", "Im Geraet speichern"},
  {"rsdiagnose", "Diagnose ..."},
  {"rssimulation", "Simulation"},
  {"rseinstellungen", "Einstellungen"},
  {"rsdeutsch", "Deutsch"},
  {"rsenglish", "English"},
  {"rshilfe", "Hilfe"},
  {"rshilfethemen", "Hilfethemen Online"},
  {"rszurwebsite", "Zur Website"},
  {"rsuebertalvonex", "Ueber"},
  {"rsmessstellennummer", "Messstellennummer"},
  {"rsdateioeffnen", "Datei oeffnen"},
  {"rsdatensatzspeichern", "Datensatz speichern"},
  {"rsmoechtensieihredaten", "Moechten Sie Ihre Daten speichern?"},
  {"rsmoechtensiediedatenz", "Moechten Sie die Daten zum Geraet uebertragen?"},
  {"rsja", "Ja"},
  {"rsnein", "Nein"},
  {"rsabbrechen", "Abbrechen"},
  {"rsgertedatenlesen", "Geraetedaten lesen ..."},
  {"rseinstellungenindasge", "Einstellungen in das Geraet uebertragen ..."},
  {"rsdiedipschalt", "Die DIP-Schalter sind nicht auf PC-Modus"},
  {"rsfehlerbeimschreibend", "Fehler beim Schreiben der Datei!"},
  {"rsfehlerbeimlesenderda", "Fehler beim Lesen der Datei!"},
  {"rsdateifehlerhaft", "Datei fehlerhaft!"},
  {"rsdatensatzversionwird", "Datensatz-Version wird nicht unterstuetzt!"},
  {"rsdatensatzpasstnichtz", "Datensatz passt nicht zum Geraet!"},
  {"rskonfigurationsprotok", "Konfigurations-Protokoll"},
  {"rsgert", "Geraet:"},
  {"rsfirmware", "Firmware:"},
  {"rsversion", "Version"},
  {"rsseriennummer", "Seriennummer:"},
  {"rsdatumsignatur", "Datum              Signatur"},
  {"rskeinezahl", "Keine Zahl!"},
  {"rskeinezahlspeichern", "Im Feld \"%1\" steht keine gueltige Zahl."},
  {"rssimulationaktiv", "Simulation aktiv"},
  {"rsnichtuebertragen", "In das Geraet noch nicht uebertragen"},
  {"rsmitgeraetvergleichen", "Mit Geraet vergleichen ..."},
  {"rsnichtuebernommen", "Das Geraet hat folgende Werte nicht uebernommen: %1"},
  {"rsvergleichmitgeraet", "Vergleich mit dem Geraet"},
  {"rskeineunterschiede", "Keine Unterschiede"},
  {"rsspaltefeld", "Feld"},
  {"rsspaltefenster", "Fenster"},
  {"rsspaltegeraet", "Geraet"},
  {"rsschliessen", "Schliessen"},
  {"rsdipschalteron", "%1: %2 ON"},
  {"rsdipschalteralleoff", "%1: alle OFF"},
  {"rsstatusausdatei", "aus Datei: %1"},
  {"rsstatusgeraetetext", "Geraetetext: %1"},
  {"rsstatuspcmodus", "PC-Modus"},
  {"rsstatusdipmodus", "DIP-Modus"},
}};
// clang-format on

}  // namespace

ResourceUnit& FrameStrings() {
  static ResourceUnit unit("deviceform", [] {
    std::vector<ResourceStringDef> defs;
    for (const auto& [key, source] : kFrameTexts) defs.push_back({key, source});
    return defs;
  }());
  return unit;
}

const char* FrameTextKey(FrameText text) { return kFrameTexts.at(static_cast<size_t>(text)).first; }

QString FrameString(FrameText text) { return FrameStrings()[FrameTextKey(text)]; }

QString DipBankInWords(const QString& bank, uint32_t switches) {
  return DipBankInWords(bank, switches, FrameString(FrameText::DipBankOn),
                        FrameString(FrameText::DipBankAllOff));
}

QString DipBankInWords(const QString& bank, uint32_t switches, const QString& onText,
                       const QString& allOffText) {
  QStringList on;
  for (int n = 1; n <= 10; ++n)
    if (switches & (1u << (n - 1))) on << QString::number(n);
  if (on.isEmpty()) return allOffText.arg(bank);
  return onText.arg(bank, on.join(QStringLiteral(", ")));
}
