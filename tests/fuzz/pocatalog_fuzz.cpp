// The catalog reader on arbitrary bytes, then a unit translated from it as
// the program translates its windows' texts. A damaged catalog must still
// give every entry it can read, and never an empty text.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "PoCatalog.h"
#include "ResourceUnit.h"

namespace {

// A property that does not hold names its line: the crash input alone does
// not say which of them failed.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "property failed: %s:%d\n", __FILE__, line);
  std::abort();
}

// Names as the seeds' entries carry them, so that mutations keep hitting
// entries that exist. A fresh unit per input: a unit keeps the last
// translation of a text the next catalog lacks.
ResourceUnit Unit() {
  return ResourceUnit("about", {{"rseinstellprogrammfuer", "Einstellprogramm fuer %s-Geraete"},
                                     {"rscbstartinfo", "Diese Info beim Start zeigen"},
                                     {"rsverwendungshinweis", "Verwendungshinweis"},
                                     {"rsdatei", "Datei"}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
  const PoCatalog catalog = PoCatalog::Parse(text);
  Check(catalog.size() >= 0);
  ResourceUnit unit = Unit();
  unit.Translate(catalog);
  for (const ResourceUnit::Item& item : unit.Items()) {
    Check(!item.value.isEmpty());
    if (auto found = catalog.Lookup(unit.UnitName() + '.' + item.name, item.source))
      Check(!found->isEmpty() && *found == item.value);
  }
  for (const ResourceUnit::Item& item : unit.Items())
    Check(unit.Source(item.name.toLatin1().constData()) == item.source);
  return 0;
}
