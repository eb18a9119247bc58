#pragma once
// Qt's own windows and buttons (file and print dialogs, the standard Cancel
// button) speak the program's language too, from the translations Qt ships.
#include <QString>

// Uses Qt's translation for the first two letters of `language` ("de_DE",
// "fr_FR"); English, or a language Qt has no translation for, leaves Qt's
// built-in English texts. Open windows retranslate their standard texts.
void UseQtTranslations(const QString& language);
