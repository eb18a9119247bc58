#include "CliStrings.h"

#include <QHash>
#include <mutex>

#include "PoCatalog.h"
#include "ProgramState.h"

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
      });
  return unit;
}

namespace {

const PoCatalog* CatalogFor(const QString& language) {
  // Parsed once per language; the catalogs never change while the program runs.
  static std::mutex mutex;
  static QHash<QString, std::optional<PoCatalog>> catalogs;
  const QString prefix = LanguagePrefix(language);
  std::lock_guard lock(mutex);
  auto it = catalogs.find(prefix);
  if (it == catalogs.end()) it = catalogs.insert(prefix, PoCatalog::LoadEmbedded(prefix));
  return it->has_value() ? &**it : nullptr;
}

}  // namespace

QString UnitText(const ResourceUnit& unit, const char* key, const QString& language) {
  const QString source = unit.Source(key);
  if (const PoCatalog* catalog = CatalogFor(language)) {
    if (auto text = catalog->Lookup(unit.UnitName() + '.' + QLatin1String(key), source))
      return *text;
  }
  return source.isNull() ? QStringLiteral("?%1?").arg(QLatin1String(key)) : source;
}

QString FrameTextIn(FrameText text, const QString& language) {
  return UnitText(FrameStrings(), FrameTextKey(text), language);
}
