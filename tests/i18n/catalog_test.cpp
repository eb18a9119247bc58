// The assembled catalogs (one per language, built from every unit's
// fragment) must be valid gettext files and must agree with each other.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QString>
#include <cstdlib>

#include "PoCatalog.h"

namespace {

const char* const kLanguages[] = {"de", "en", "fr"};

QString CatalogPath(const char* lang) {
  return QStringLiteral(VESTRIN_CATALOG_DIR "/TALVONEX.") + QLatin1String(lang);
}

// Keys of the "#:" reference lines, in file order.
QStringList ReferenceKeys(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList keys;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("#:"))
      for (const QByteArray& k : line.mid(2).simplified().split(' '))
        if (!k.isEmpty()) keys << QString::fromUtf8(k).toLower();
  return keys;
}

class CatalogFile : public ::testing::TestWithParam<const char*> {};

TEST_P(CatalogFile, PassesMsgfmtCheck) {
  const QString path = CatalogPath(GetParam());
  ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
  const std::string cmd =
      std::string("\"" VESTRIN_MSGFMT "\" --check -o /dev/null \"") + path.toStdString() + "\"";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

TEST_P(CatalogFile, EveryKeyOnceAndWithTranslation) {
  const QString path = CatalogPath(GetParam());
  const QStringList keys = ReferenceKeys(path);
  ASSERT_FALSE(keys.isEmpty());
  QSet<QString> seen;
  for (const QString& k : keys) {
    EXPECT_FALSE(seen.contains(k)) << "duplicate key " << k.toStdString();
    seen.insert(k);
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const PoCatalog cat = PoCatalog::Parse(f.readAll());
  for (const QString& k : keys)
    EXPECT_TRUE(cat.Lookup(k, QString()).has_value()) << "no translation for " << k.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CatalogFile, ::testing::ValuesIn(kLanguages));

// A text that exists in one language but not in another would silently stay
// in its German source form for users of that language.
TEST(Catalogs, AllLanguagesCarryTheSameKeys) {
  const QStringList de = ReferenceKeys(CatalogPath("de"));
  const QSet<QString> deSet(de.begin(), de.end());
  for (const char* lang : {"en", "fr"}) {
    const QStringList other = ReferenceKeys(CatalogPath(lang));
    const QSet<QString> otherSet(other.begin(), other.end());
    for (const QString& k : deSet - otherSet)
      ADD_FAILURE() << k.toStdString() << " missing in " << lang;
    for (const QString& k : otherSet - deSet)
      ADD_FAILURE() << k.toStdString() << " missing in de (present in " << lang << ")";
  }
}

}  // namespace
