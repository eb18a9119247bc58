// The diagnosis and simulation texts exist in every catalog the program
// carries, and the English ones read as the devices' documentation words them.
#include <gtest/gtest.h>

#include "PoCatalog.h"
#include "ToolStrings.h"

TEST(ToolStrings, EveryTextIsTranslatedInEveryLanguage) {
  for (const char* lang : {"de", "en", "fr"}) {
    const auto catalog = PoCatalog::LoadEmbedded(lang);
    ASSERT_TRUE(catalog) << lang;
    for (ResourceUnit* unit : {&DiagStrings(), &SimulationStrings()})
      for (const auto& item : unit->Items())
        EXPECT_TRUE(catalog->Lookup(unit->UnitName() + "." + item.name, QString()))
            << lang << " " << unit->UnitName().toStdString() << "." << item.name.toStdString();
  }
  EXPECT_EQ(DiagStrings().Items().size(), 31u);
  EXPECT_EQ(SimulationStrings().Items().size(), 15u);
}

TEST(ToolStrings, EnglishAndGermanTexts) {
  ResourceUnit& d = DiagStrings();
  ResourceUnit& s = SimulationStrings();
  ASSERT_TRUE(d.Translate("en_EN"));
  ASSERT_TRUE(s.Translate("en_EN"));
  EXPECT_EQ(d["rsdiagnose"], "Diagnostics");
  EXPECT_EQ(d["rserrorout"], "ERROR");
  EXPECT_EQ(d["rsfehlercom"], "Error:\nno communication with this device.");
  EXPECT_EQ(
      d["rsfehlerdiagunzulaessig"],
      "Diagnostics not possible\n\nPossible reasons:\n1) Device type does not match the selected "
      "program\n2) Not supported device type");
  EXPECT_EQ(s["rssimulationnochaktiv"],
            "The simulation is still active!\nDo you want to finish the simulation now?");
  EXPECT_EQ(s["rsinbetriebnahmefunkti"], "Commissioning function simulated output values");
  ASSERT_TRUE(d.Translate("de_DE"));
  ASSERT_TRUE(s.Translate("de_DE"));
  EXPECT_EQ(d["rsgeraetefehleraustaus"], QString::fromUtf8("Gerätefehler, Austausch notwendig"));
  EXPECT_EQ(s["rsschliessen"], QString::fromUtf8("Schließen"));
  EXPECT_EQ(d["rserrorout"], "ERROROUT");
  // Sources stay plain ASCII apart from the degree sign.
  for (ResourceUnit* unit : {&d, &s})
    for (const auto& item : unit->Items())
      for (QChar c : item.source)
        EXPECT_TRUE(c.unicode() < 128 || c == QChar(0xB0)) << item.name.toStdString();
}
