#pragma once
// The translatable texts of one unit (a window or module). Every text starts
// as its German source in plain ASCII ("Geraet") and is replaced from the
// catalog of the chosen language; even German goes through a catalog.
// Units are program-wide: a text keeps the language it was last translated to.
//
// Usage, in the unit's own .cpp:
//   ResourceUnit& Kr713x0Strings() {
//     static ResourceUnit unit("kr713x0", {{"rstemp", "Temp:"}, ...});
//     return unit;
//   }
//   label->setText(Kr713x0Strings()["rstemp"]);

#include <QString>
#include <initializer_list>
#include <vector>

class PoCatalog;

struct ResourceStringDef {
  const char* name;    // e.g. "rsdatei"
  const char* source;  // German ASCII source text, e.g. "Datei"
};

class ResourceUnit {
 public:
  ResourceUnit(const char* unitName, std::initializer_list<ResourceStringDef> defs);
  ResourceUnit(const char* unitName, const std::vector<ResourceStringDef>& defs);

  // Current (translated) value of a string. An unknown name is a programming
  // error: it returns "?name?" so it shows up on screen and in tests.
  QString operator[](const char* name) const;
  QString Source(const char* name) const;
  bool Has(const char* name) const;

  // Applies the catalog of the language's first two letters. Returns false and
  // leaves every text as it is when the program has no such catalog.
  bool Translate(const QString& language);
  // Same, with an already parsed catalog (one parse serves several units).
  void Translate(const PoCatalog& catalog);

  const QString& UnitName() const { return unit_; }
  struct Item {
    QString name, source, value;
  };
  const std::vector<Item>& Items() const { return items_; }

 private:
  const Item* Find(const char* name) const;
  QString unit_;
  std::vector<Item> items_;
};
