#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "ComSettings.h"

namespace {

TEST(ComSettingsTest, BooleansReadFromNumbersAndWords) {
  QTemporaryDir dir;
  QSettings s(dir.filePath("t.conf"), QSettings::IniFormat);
  struct Case {
    const char* stored;
    std::optional<bool> expected;
  };
  const Case cases[] = {{"1", true},      {"0", false},          {"2", true},       {"true", true},
                        {"False", false}, {"yes", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    s.setValue("b", QString::fromLatin1(c.stored));
    EXPECT_EQ(ReadSettingsBool(s, "b"), c.expected);
  }
  EXPECT_EQ(ReadSettingsBool(s, "absent"), std::nullopt);
  WriteSettingsBool(s, "w", true);
  EXPECT_EQ(s.value("w").toInt(), 1);
  WriteSettingsBool(s, "w", false);
  EXPECT_EQ(s.value("w").toString(), "0");
}

}  // namespace
