/*
 * Keeps each text as a source and a current value, which start out equal. Translation overwrites
 * only the value, so a later language change still looks up with the unchanged source. Names are
 * found by a linear scan in which the first of two equal names wins.
 */
#include "ResourceUnit.h"

#include "PoCatalog.h"
#include "ProgramState.h"

ResourceUnit::ResourceUnit(const char* unitName, std::initializer_list<ResourceStringDef> defs)
    : ResourceUnit(unitName, std::vector<ResourceStringDef>(defs)) {}

ResourceUnit::ResourceUnit(const char* unitName, const std::vector<ResourceStringDef>& defs)
    : unit_(QString::fromLatin1(unitName)) {
  items_.reserve(defs.size());
  for (const auto& d : defs) {
    QString src = QString::fromUtf8(d.source);
    items_.push_back({QString::fromLatin1(d.name), src, src});
  }
}

const ResourceUnit::Item* ResourceUnit::Find(const char* name) const {
  const QLatin1StringView n(name);
  for (const auto& it : items_)
    if (it.name == n) return &it;
  return nullptr;
}

QString ResourceUnit::operator[](const char* name) const {
  const Item* it = Find(name);
  return it ? it->value : QStringLiteral("?%1?").arg(QLatin1StringView(name));
}

QString ResourceUnit::Source(const char* name) const {
  const Item* it = Find(name);
  return it ? it->source : QString();
}

bool ResourceUnit::Has(const char* name) const { return Find(name) != nullptr; }

bool ResourceUnit::Translate(const QString& language) {
  auto catalog = PoCatalog::LoadEmbedded(LanguagePrefix(language));
  if (!catalog) return false;
  Translate(*catalog);
  return true;
}

void ResourceUnit::Translate(const PoCatalog& catalog) {
  for (auto& it : items_) {
    // A text the catalog lacks keeps its present value, which may come from the language applied
    // before rather than from the source.
    if (auto t = catalog.Lookup(unit_ + '.' + it.name, it.source)) it.value = *t;
  }
}
