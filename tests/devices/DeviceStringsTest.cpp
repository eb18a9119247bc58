// The texts of the model windows: the shared frame and the temperature-
// transmitter unit. Every text a window can ask for exists in its unit and
// has an entry of its own (by key) in every catalog, so no "?key?" and no
// untranslated German can reach the screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "ControlTipStrings.h"
#include "FrameStrings.h"
#include "K38r72100Strings.h"
#include "Kr713x0Strings.h"
#include "Kr71100Strings.h"
#include "PoCatalog.h"
#include "TerminalStrings.h"

namespace {

// Keys a model's code names, in code and in its tables.
QSet<QString> KeysNamedIn(const QStringList& files) {
  // The sources are read as plain text from the tree VESTRIN_SOURCE_DIR named at compile time, so
  // that tree must still be there when the test runs.
  const QDir top(QStringLiteral(VESTRIN_SOURCE_DIR));
  // The capture leaves out the quotes. Only a whole literal of "rs" followed by lower-case letters
  // and digits matches, so a key put together at run time, or one with a capital or an underscore,
  // goes unseen by these tests.
  static const QRegularExpression key(QStringLiteral("\"(rs[a-z0-9]+)\""));
  QSet<QString> keys;
  for (const QString& name : files) {
    QFile f(top.filePath(name));
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // A renamed source file thus fails the test instead of silently adding no keys.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    for (const auto& m : key.globalMatch(text)) keys.insert(m.captured(1));
  }
  return keys;
}

// A window finds a key in its own unit or among the wiring texts all
// models share (see TDeviceForm::Text).
bool WindowHasText(ResourceUnit& unit, const QString& key) {
  // Held in a named variable because the pointer from constData() must stay valid through both
  // lookups. Latin-1 loses nothing: the pattern in KeysNamedIn lets only ASCII through.
  const QByteArray k = key.toLatin1();
  return unit.Has(k.constData()) || TerminalStrings().Has(k.constData());
}

}  // namespace

TEST(DeviceStrings, EveryFrameTextHasItsKeyInTheUnit) {
  // The unit's item count bounds the loop and each index is cast to FrameText, so this relies on
  // the enumerators running from 0 without gaps, one for each item.
  const size_t count = FrameStrings().Items().size();
  for (size_t i = 0; i < count; ++i) {
    const auto text = static_cast<FrameText>(i);
    EXPECT_TRUE(FrameStrings().Has(FrameTextKey(text))) << FrameTextKey(text);
  }
  // A key table shifted by one place would pass the loop, since each shifted key still exists in
  // the unit. These two pairs tie particular enumerators to their keys.
  EXPECT_STREQ(FrameTextKey(FrameText::File), "rsdatei");
  EXPECT_STREQ(FrameTextKey(FrameText::ReportDateSignature), "rsdatumsignatur");
}

TEST(DeviceStrings, EveryKeyTheTemperatureWindowNamesIsInItsUnit) {
  const QSet<QString> keys = KeysNamedIn({"devices/ui/kr713x0/Kr713x0Form.cpp",
                                          "devices/ui/kr713x0/Kr713x0Views.cpp",
                                          "devices/ui/kr713x0/Kr713x0Report.cpp",
                                          "devices/core/Kr713x0Models.cpp",
                                          "devices/drawing/TerminalPictures.cpp"});
  // Guards against an empty pass: if the pattern stopped matching, the loop below would check
  // nothing and succeed.
  EXPECT_GT(keys.size(), 10);
  for (const QString& k : keys)
    EXPECT_TRUE(WindowHasText(Kr713x0Strings(), k)) << k.toStdString();
}

TEST(DeviceStrings, EveryKeyTheUniversalTransmitterNamesIsInItsUnit) {
  // The list is kept by hand. A new source file of this window has to be added here, or its keys
  // stay unchecked.
  const QSet<QString> keys = KeysNamedIn({"devices/core/Kr71100Model.cpp",
                                          "devices/ui/kr71100/Kr71100Form.cpp",
                                          "devices/ui/kr71100/Kr71100FormViews.cpp",
                                          "devices/ui/kr71100/Kr71100Exchange.cpp",
                                          "devices/drawing/Kr71100Diagram.cpp",
                                          "devices/drawing/TerminalPictures.cpp"});
  EXPECT_GT(keys.size(), 15);
  for (const QString& k : keys)
    EXPECT_TRUE(WindowHasText(Kr71100Strings(), k)) << k.toStdString();
}

TEST(DeviceStrings, EveryKeyTheK38r72100WindowNamesIsInItsUnit) {
  const QSet<QString> keys = KeysNamedIn({"devices/ui/k38r72100/K38r72100Form.cpp",
                                          "devices/ui/k38r72100/K38r72100Views.cpp",
                                          "devices/ui/k38r72100/K38r72100Report.cpp",
                                          "devices/core/K38r72100Tables.cpp",
                                          "devices/drawing/TerminalPictures.cpp"});
  // At least 26 different keys; one named in several files counts once, as KeysNamedIn returns a
  // set.
  EXPECT_GT(keys.size(), 25);
  for (const QString& k : keys)
    EXPECT_TRUE(WindowHasText(K38r72100Strings(), k)) << k.toStdString();
}

TEST(DeviceStrings, EveryTextHasItsOwnEntryInEveryCatalog) {
  for (const char* lang : {"de", "en", "fr"}) {
    const auto catalog = PoCatalog::LoadEmbedded(lang);
    // Stops the test here, because the catalog is dereferenced below.
    ASSERT_TRUE(catalog) << lang;
    // Entries are looked up as unit name, dot, item name, so an entry made for one unit doesn't
    // serve a key of another.
    for (ResourceUnit* unit : {&FrameStrings(), &TerminalStrings(), &Kr713x0Strings(),
                                &Kr71100Strings(), &K38r72100Strings(), &ControlTipStrings()})
      for (const auto& item : unit->Items())
        EXPECT_TRUE(catalog->Lookup(unit->UnitName() + "." + item.name, QString()))
            << lang << " " << unit->UnitName().toStdString() << "." << item.name.toStdString();
  }
}

TEST(DeviceStrings, WiringTextsAreOneUnitTheModelsDoNotRepeat) {
  // WindowHasText accepts a key from either unit, so the tests above would not notice a wiring
  // text copied into a model's unit.
  for (ResourceUnit* unit : {&Kr713x0Strings(), &Kr71100Strings(), &K38r72100Strings()})
    for (const auto& item : TerminalStrings().Items())
      EXPECT_FALSE(unit->Has(item.name.toLatin1().constData()))
          << unit->UnitName().toStdString() << "." << item.name.toStdString();
  ASSERT_TRUE(TerminalStrings().Translate("fr_FR"));
  EXPECT_EQ(TerminalStrings()["rshilfsenergieminus"], "Alimentation -");
  EXPECT_EQ(TerminalStrings()["rs2leiter"], "2 fils");
  // The language stays set in the shared unit after the test, so it is put back to German.
  ASSERT_TRUE(TerminalStrings().Translate("de_DE"));
}

TEST(DeviceStrings, FrameTextsReadAsBefore) {
  ASSERT_TRUE(FrameStrings().Translate("en_EN"));
  EXPECT_EQ(FrameString(FrameText::LoadFromDevice), "Load from device");
  EXPECT_EQ(FrameString(FrameText::FileOfAnotherModel), "Record does not match with the device!");
  // Switching back checks the German text and also leaves the unit in German for whatever runs
  // next.
  ASSERT_TRUE(FrameStrings().Translate("de_DE"));
  EXPECT_EQ(FrameString(FrameText::Open), QString::fromUtf8("Öffnen ..."));
}
