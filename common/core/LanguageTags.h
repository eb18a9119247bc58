#pragma once
// Language tags ("de_DE", "en_EN", "fr_FR" or the system's "de_AT"...): only
// the first two letters select the catalog and the help folder.
#include <QString>

// The user's language as ll_CC from the system locale; empty when the system
// names none (the "C"/"POSIX" locale).
QString SystemLanguageTag();

// Tag chosen by a language menu entry: 0 German, 1 English, 2 French. Any
// other positive tag means English and anything else German, so a stray tag
// always lands on a language the program has.
QString LanguageForMenuTag(int tag);

// The language menu entry that shows `language`'s texts, the reverse of
// LanguageForMenuTag: 0 German, 2 French, 1 for English and every language
// the program reads in English.
int LanguageMenuTag(const QString& language);

// Help folder of a language: first two letters and "/" ("de/" for de_AT).
QString HelpFolderFor(const QString& language);
