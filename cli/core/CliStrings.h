#pragma once
// The texts of vestrin-cli (unit "cli") and the lookup of any unit's text in
// a given language. The command line speaks two languages at once: its
// messages in the user's language and its data in the one --lang asks for,
// so it reads texts from the catalogs directly instead of translating the
// program-wide units back and forth.
#include <QString>

#include "FrameStrings.h"
#include "ResourceUnit.h"

ResourceUnit& CliStrings();

// The text of `key` of `unit` in `language` ("de_DE", "en_EN", "fr_FR"); the
// German source when the catalog has no translation.
QString UnitText(const ResourceUnit& unit, const char* key, const QString& language);
inline QString CliText(const char* key, const QString& language) {
  return UnitText(CliStrings(), key, language);
}
QString FrameTextIn(FrameText text, const QString& language);
