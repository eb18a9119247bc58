#include "LinkStrings.h"

ResourceUnit& PopupStrings() {
  static ResourceUnit unit(
      "popup", {
                   {"rsabbrechen", "Abbrechen"},
                   {"rsschlieen", "Schliessen"},
                   {"rsstarten", "starten"},
                   {"rskommunikationsfehler", "Kommunikationsfehler!"},
                   {"rssondergeraetewerdenn", "Sondergeraete werden nicht unterstuetzt"},
                   {"rsunbekanntesgeraetbit",
                    "unbekanntes Geraet!%s%sBitte pruefen Sie auf Programm-Updates."},
               });
  return unit;
}

ResourceUnit& ModbusStrings() {
  static ResourceUnit unit(
      "modbus",
      {
          {"rsportnichtoffen", "Der Anschluss %s kann nicht geoeffnet werden."},
          {"rsnichtgefunden", "Der Anschluss ist nicht vorhanden (Adapter nicht eingesteckt?)."},
          {"rskeinzugriff",
           "Zugriff verweigert: der Anschluss wird von einem anderen Programm benutzt."},
          {"rsgetrennt", "Die Verbindung zum Anschluss wurde unterbrochen."},
          {"rsandererfehler", "Fehler des Anschlusses: %s"},
          {"rskeinanschluss", "Kein Anschluss gewaehlt."},
      });
  return unit;
}

QString FormatCatalogText(QString text, std::initializer_list<QString> args) {
  qsizetype from = 0;
  for (const QString& arg : args) {
    const qsizetype at = text.indexOf(QLatin1String("%s"), from);
    if (at < 0) break;
    text.replace(at, 2, arg);
    from = at + arg.size();
  }
  return text;
}
