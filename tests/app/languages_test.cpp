// Catalog lookup rules and the shell's own resource strings.
#include <gtest/gtest.h>

#include "AppStrings.h"
#include "Help.h"
#include "LanguageTags.h"
#include "PoCatalog.h"
#include "ProgramState.h"

namespace {

const QByteArray kSample = R"po(msgid ""
msgstr ""
"Language: en\n"

#: main.rsdatei
msgctxt "main.rsdatei"
msgid "Datei"
msgstr "File"

#: other.rsleer
msgid "Leer"
msgstr ""

#: other.rsleer2
msgid "Leer"
msgstr "Empty"

#: other.rsmulti
msgctxt "other.rsmulti"
msgid ""
"Zeile 1\n"
"Zeile 2"
msgstr ""
"Line 1\n"
"Line \"2\""

#: other.rsunscharf
#, fuzzy
msgid "Unscharf"
msgstr "Fuzzy"
#: other.rsdirekt
msgid "Direkt"
msgstr "Direct"
)po";

TEST(PoCatalog, LooksUpByKeyIgnoringCaseThenBySourceText) {
  const PoCatalog cat = PoCatalog::Parse(kSample);
  EXPECT_EQ(cat.Lookup("MAIN.RsDatei", "whatever"), QString("File"));
  // Unknown key, but the German source matches another entry's msgid.
  EXPECT_EQ(cat.Lookup("kr71300.rsdatei", "Datei"), QString("File"));
  EXPECT_EQ(cat.Lookup("kr71300.rsnix", "Nix"), std::nullopt);
}

TEST(PoCatalog, EmptyAndFuzzyTranslationsCountAsAbsent) {
  const PoCatalog cat = PoCatalog::Parse(kSample);
  // The key's own entry is empty: the source text finds the other entry.
  EXPECT_EQ(cat.Lookup("other.rsleer", "Leer"), QString("Empty"));
  EXPECT_EQ(cat.Lookup("other.rsunscharf", "Unscharf"), std::nullopt);
  // An entry following without a blank line still counts on its own.
  EXPECT_EQ(cat.Lookup("other.rsdirekt", ""), QString("Direct"));
}

TEST(PoCatalog, ContinuationLinesAndEscapes) {
  const PoCatalog cat = PoCatalog::Parse(kSample);
  EXPECT_EQ(cat.Lookup("other.rsmulti", ""), QString("Line 1\nLine \"2\""));
  EXPECT_EQ(cat.Lookup("x", "Zeile 1\nZeile 2"), QString("Line 1\nLine \"2\""));
}

TEST(PoCatalog, DamagedTextKeepsWhatCanBeRead) {
  static const char raw[] =
      "\xEF\xBB\xBF#: a.one\nmsgid \"Eins\"\nmsgstr \"One\"\n\n"
      "#: a.two\nmsgid \"Zwei\nmsgstr \"Two\"\n\xff\xfe\x00garbage\n\n"
      "#: a.three\r\nmsgid \"Drei\"\r\nmsgstr \"Three\"\r\n";
  const QByteArray damaged(raw, sizeof(raw) - 1);
  const PoCatalog cat = PoCatalog::Parse(damaged);
  EXPECT_EQ(cat.Lookup("a.one", ""), QString("One"));
  EXPECT_EQ(cat.Lookup("a.three", ""), QString("Three"));
  EXPECT_EQ(PoCatalog::Parse(QByteArray()).size(), 0);
}

TEST(ResourceUnit, KeepsItsTextWhenTheCatalogHasNone) {
  ResourceUnit unit("main", {{"rsdatei", "Datei"}, {"rsfremd", "Fremd"}});
  unit.Translate(PoCatalog::Parse(kSample));
  EXPECT_EQ(unit["rsdatei"], "File");
  EXPECT_EQ(unit["rsfremd"], "Fremd");
  EXPECT_EQ(unit["rsnothere"], "?rsnothere?");
}

// An Italian system, or the C locale of a fresh install or container, has no
// catalog of its own: it reads English, never the German source texts with
// their placeholders.
TEST(ResourceUnit, ALanguageWithoutCatalogReadsEnglish) {
  for (const char* tag : {"it_IT", "", "C", "es"}) {
    SCOPED_TRACE(tag);
    ResourceUnit& about = AboutStrings();
    ASSERT_TRUE(about.Translate("de_DE"));
    ASSERT_TRUE(about.Translate(tag));
    EXPECT_EQ(about["rsverwendungshinweis"], "With %s  you can:");
    EXPECT_FALSE(about["rsverwendungshinweis1"].startsWith("Verwendungshinweis"));
    EXPECT_EQ(HelpFolderFor(tag), "en/");
    EXPECT_EQ(LanguagePrefix(tag), "en");
  }
}

TEST(ShellStrings, EmbeddedCatalogsTranslateTheSelectionWindow) {
  ResourceUnit& m = MainStrings();
  ASSERT_TRUE(m.Translate("de_AT"));
  EXPECT_EQ(m["rsoeffnen"], "Öffnen ...");
  EXPECT_EQ(m["rsgeraetauswaehlen"], "Gerät auswählen");
  ASSERT_TRUE(m.Translate("en_EN"));
  EXPECT_EQ(m["rsoeffnen"], "Open ...");
  EXPECT_EQ(m["rskeincom"], "no COM");
  EXPECT_EQ(m["rsdateifehlerhaft"], "File is corrupt!");
  ASSERT_TRUE(m.Translate("fr_FR"));
  EXPECT_EQ(m["rsgeraetauswaehlen"], "Choisir l'appareil");
  ASSERT_TRUE(AboutStrings().Translate("en_EN"));
  EXPECT_EQ(AboutStrings()["rsverwendungshinweis"], "With %s  you can:");
  ASSERT_TRUE(AboutStrings().Translate("de_DE"));
  EXPECT_EQ(AboutStrings()["rscloseinfo"], "Info schließen");
}

// Every shell string has an entry of its own (found by key, not by the
// source-text fallback) in all three catalogs.
TEST(ShellStrings, EveryStringHasItsOwnCatalogEntry) {
  EXPECT_EQ(MainStrings().Items().size(), 25u);
  for (const char* lang : {"de", "en", "fr"}) {
    auto cat = PoCatalog::LoadEmbedded(lang);
    ASSERT_TRUE(cat.has_value()) << lang;
    for (ResourceUnit* unit : {&MainStrings(), &AboutStrings(), &HelpStrings()})
      for (const auto& it : unit->Items())
        EXPECT_TRUE(cat->Lookup(unit->UnitName() + '.' + it.name, QString()).has_value())
            << lang << " " << unit->UnitName().toStdString() << "." << it.name.toStdString();
  }
}

TEST(LanguageTags, MenuTagsHelpFolderAndSystemTag) {
  EXPECT_EQ(LanguageForMenuTag(0), "de_DE");
  EXPECT_EQ(LanguageForMenuTag(1), "en_EN");
  EXPECT_EQ(LanguageForMenuTag(2), "fr_FR");
  EXPECT_EQ(LanguageForMenuTag(7), "en_EN");
  EXPECT_EQ(LanguageForMenuTag(-1), "de_DE");
  EXPECT_EQ(HelpFolderFor("de_AT"), "de/");
  EXPECT_EQ(HelpFolderFor("EN_us"), "en/");
  EXPECT_EQ(HelpFolderFor("fr_CA"), "fr/");
  // The harness runs with the C locale, which names no language.
  if (qgetenv("LC_ALL") == "C.UTF-8") {
    EXPECT_EQ(SystemLanguageTag(), "");
  }
}

}  // namespace
