/*
 * Finds a text in a language given with each call, so two languages can be in use side by side. A
 * text begins as the German source in its ResourceUnit; UnitText asks the catalog of the wanted
 * language for a translation and falls back to the source. Catalogs are loaded on first demand by
 * CatalogFor and kept in one table shared by all callers.
 */
#include "CliStrings.h"

#include <QHash>
#include <mutex>

#include "PoCatalog.h"
#include "ProgramState.h"

// The unit is built on the first call and lives until the program ends. Placeholders such as %1
// are filled by the callers with arg(), so a changed text must keep the ones its callers fill. The
// German text is also handed to the catalog lookup, so editing it changes what the catalogs are
// asked for.
ResourceUnit& CliStrings() {
  static ResourceUnit unit(
      "cli",
      {
          {"rskeinbefehl", "Kein Befehl angegeben"},
          {"rsunbekannterbefehl", "Unbekannter Befehl: %1"},
          {"rsunbekannteoption", "Unbekannte Option: %1"},
          {"rsoptionbrauchtwert", "Die Option %1 braucht einen Wert"},
          {"rsoptionohnewert", "Die Option %1 nimmt keinen Wert"},
          {"rsunbekanntesprache", "Unbekannte Sprache: %1 (moeglich: de, en, fr)"},
          {"rsdateifehlt", "Es fehlt eine Datei"},
          {"rszuvieleargumente", "Zu viele Argumente: %1"},
          {"rsmehrmithilfe", "Mehr dazu: %1"},
          {"rsunbekanntesmodell", "Unbekanntes Modell: %1 (moeglich: %2)"},
          {"rskeinbekanntesmodell", "Datensatz keines bekannten Modells (Geraetecode %1)"},
          {"rsverschiedenemodelle", "Die Dateien gehoeren zu verschiedenen Modellen: %1 und %2"},
          {"rstextbis", "Text, hoechstens %1 Zeichen"},
          {"rsuebersprungen", "%1 von %2 Dateien uebersprungen"},
          {"rsmehreredateien", "Mehrere Dateien brauchen --out-dir oder --combine"},
          {"rscombinebrauchto", "--combine braucht -o DATEI.pdf"},
          {"rsordnernichtbeschreibbar", "In den Ordner kann nicht geschrieben werden: %1"},
          {"rsungueltigerwert", "Ungueltiger Wert fuer %1: %2"},
          {"rskeinezuweisung", "Keine Aenderung SCHLUESSEL=WERT: %1"},
          {"rsausgabefehlt", "Es fehlt die Ausgabedatei (-o AUSGABE.dat)"},
          {"rsnichtsgeschrieben", "Nichts geschrieben."},
          {"rskeinport", "Kein Anschluss gewaehlt: --port ANSCHLUSS oder die Kommunikationseinstellungen"},
          {"rskeineports", "Keine Anschluesse gefunden"},
          {"rsscanmitport", "--scan und --port schliessen sich aus"},
          {"rsportnichtoffen", "Der Anschluss %1 kann nicht benutzt werden: %2"},
          {"rskeineantwort", "Keine Antwort vom Geraet an %1 (Kommunikationsfehler)"},
          {"rsfalscheantwort", "Antwort von einer anderen Adresse oder mit anderer Funktion an %1"},
          {"rsausnahme", "Das Geraet hat eine Anfrage abgelehnt (Ausnahme %1)"},
          {"rsunbekanntesgeraet", "Unbekanntes Geraet (Geraetecode %1 %2)"},
          {"rssondergeraet", "Sondergeraete werden nicht unterstuetzt"},
          {"rsanderesmodell", "Angeschlossen ist ein %1, nicht ein %2"},
          {"rsdipmodus", "Das Geraet arbeitet mit seinen DIP-Schaltern; Einstellungen vom PC wuerden nicht gelten"},
          {"rsabgelehnt", "Das Geraet hat das Schreiben abgelehnt"},
          {"rsteilweisegeschrieben", "Das Schreiben brach ab: das Geraet kann einen Teil davon uebernommen haben."},
          {"rsgeschriebennichtgeprueft", "Geschrieben, aber nicht geprueft."},
          {"rsnichtuebernommen", "Das Geraet hat folgende Werte nicht uebernommen:"},
          {"rsgeschriebengeprueft", "%1 an %2 geschrieben und geprueft."},
          {"rsgeschrieben", "%1 an %2 geschrieben."},
          {"rsgelesen", "%1 gelesen: %2"},
          {"rserkennen", "Erkennen"},
          {"rslesen", "Lesen"},
          {"rsschreiben", "Schreiben"},
          {"rsanschluss", "Anschluss"},
          {"rsmodell", "Modell"},
          {"rsfirmware", "Firmwarestand"},
          {"rsseriennummer", "Seriennummer"},
          {"rsmessstelle", "Messstelle"},
          {"rsbetriebsart", "Betriebsart"},
          {"rsmoduspc", "PC-Einstellungen"},
          {"rsmodusdip", "DIP-Schalter"},
      });
  return unit;
}

namespace {

// Gives null when no catalog could be loaded for the language; UnitText then uses the source text.
const PoCatalog* CatalogFor(const QString& language) {
  // Parsed once per language; the catalogs never change while the program runs.
  static std::mutex mutex;
  // An empty optional records a failed load, so a language without a catalog is tried once and not
  // again for every text.
  static QHash<QString, std::optional<PoCatalog>> catalogs;
  // Languages with the same prefix share one entry.
  const QString prefix = LanguagePrefix(language);
  // The lock spans the search and the insertion; otherwise two threads asking for a new language
  // could both change the table at the same time.
  std::lock_guard lock(mutex);
  auto it = catalogs.find(prefix);
  if (it == catalogs.end()) it = catalogs.insert(prefix, PoCatalog::LoadEmbedded(prefix));
  return it->has_value() ? &**it : nullptr;
}

}  // namespace

// The catalog key is the unit's name and the text's key joined by a dot: "rslesen" of the unit
// "cli" is looked up as "cli.rslesen".
QString UnitText(const ResourceUnit& unit, const char* key, const QString& language) {
  const QString source = unit.Source(key);
  if (const PoCatalog* catalog = CatalogFor(language)) {
    if (auto text = catalog->Lookup(unit.UnitName() + '.' + QLatin1String(key), source))
      return *text;
  }
  // A null source shows the key itself, for example "?rsabc?", so a mistyped key is visible in the
  // output. The test is for null, not for empty: an empty source text is returned as it is.
  return source.isNull() ? QStringLiteral("?%1?").arg(QLatin1String(key)) : source;
}

// The enum value is first turned into its key, then takes the same path and fallback as any other
// unit's text.
QString FrameTextIn(FrameText text, const QString& language) {
  return UnitText(FrameStrings(), FrameTextKey(text), language);
}
