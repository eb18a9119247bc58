/*
 * Supplies the translated tooltip texts of the model windows from one fixed table of catalog keys
 * and German source texts. The table fills a resource unit, and a lookup goes from the enum value
 * to its table row, takes the key there and asks the unit for the text. Rows and enum values are
 * tied by position only, so both have to change together.
 */
#include "ControlTipStrings.h"

#include <array>
#include <utility>

namespace {

// Enum order; the German ASCII source texts, which the catalogs translate.
// clang-format off
constexpr std::array<std::pair<const char*, const char*>, 17> kTips = {{
  {"rstipsensor", "Waehlt den Typ des Sensors, der am Transmitter angeschlossen ist."},
  {"rstipanschluss", "Waehlt, wie der Sensor an den Transmitter angeschlossen ist."},
  {"rstipkompensation", "Waehlt, wie die Temperatur der Vergleichsstelle des Thermoelements ausgeglichen wird."},
  {"rstipmessbereichanfang", "Legt den Anfang des Messbereichs fest, den das Ausgangssignal abbildet."},
  {"rstipmessbereichende", "Legt das Ende des Messbereichs fest, den das Ausgangssignal abbildet."},
  {"rstipleitungswiderstand", "Widerstand der Zuleitungen beim 2-Leiter-Anschluss, den der Transmitter vom Messwert abzieht."},
  {"rstipvergleichstemperatur", "Feste Temperatur der Vergleichsstelle, mit der der Transmitter rechnet, wenn sie von Hand vorgegeben ist."},
  {"rstipausgang", "Waehlt das Ausgangssignal des Transmitters."},
  {"rstipausgangsanfang", "Legt den Anfang des einstellbaren Ausgangsbereichs fest."},
  {"rstipausgangsende", "Legt das Ende des einstellbaren Ausgangsbereichs fest."},
  {"rstipkennlinie", "Waehlt, ob das Ausgangssignal mit dem Messwert steigt oder faellt."},
  {"rstipbeifehler", "Waehlt den Wert, den der Ausgang bei einem Sensorfehler annimmt."},
  {"rstipmessstelle", "Name der Messstelle (hoechstens 16 Zeichen), der mit den Einstellungen im Geraet gespeichert wird."},
  {"rstipdateioeffnen", "Laedt einen gespeicherten Datensatz aus einer Datei in das Fenster."},
  {"rstipdatensatzspeichern", "Speichert die Einstellungen des Fensters als Datensatz in einer Datei."},
  {"rstipausdemgeraetladen", "Liest die Einstellungen des angeschlossenen Geraets in das Fenster."},
  {"rstipimgeraetspeichern", "Uebertraegt die Einstellungen des Fensters in das angeschlossene Geraet."},
}};
// clang-format on

}  // namespace

// The local static is filled from kTips on the first call; later calls return the same object.
ResourceUnit& ControlTipStrings() {
  static ResourceUnit unit("tooltips", [] {
    std::vector<ResourceStringDef> defs;
    for (const auto& [key, source] : kTips) defs.push_back({key, source});
    return defs;
  }());
  return unit;
}

// The enum value is the row index: RangeStart is 3 and gives row 3, "rstipmessbereichanfang".
// Inserting a value without its row at the same position would shift the later tooltips.
const char* ControlTipKey(ControlTip tip) { return kTips[static_cast<size_t>(tip)].first; }

QString ControlTipText(ControlTip tip) { return ControlTipStrings()[ControlTipKey(tip)]; }

// The comparison is exact and case-sensitive, so an empty or differently spelled key gets the
// connection's tooltip too.
ControlTip ConnectionTipFor(const QString& labelKey) {
  return labelKey == QLatin1String("rskompensation") ? ControlTip::Compensation
                                                     : ControlTip::Connection;
}
