// The one table of the seven models: rows, device codes, the selection list
// built from it, and what each window offers.
#include <gtest/gtest.h>

#include <set>

#include "ModelTable.h"

TEST(ModelTable, EveryRowIsItsOwnIndexWithAUniqueDeviceCode) {
  const auto rows = BuiltInDeviceTable();
  std::set<int> codes;
  // An ASSERT, because the loop below uses the same index for both tables and would read past the
  // end of a shorter one.
  ASSERT_EQ(ModelTable().size(), rows.size());
  for (int i = 0; i < static_cast<int>(ModelTable().size()); ++i) {
    const TModelDescriptor* m = ModelForRow(i);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Row, i);
    // Compares addresses: looking up by code has to lead to the very entry found by row, so no two
    // models can share a code.
    EXPECT_EQ(ModelForCode(m->CodeLo, m->CodeHi), m) << m->Name;
    // Both code bytes form one number, for example 2 and 2 give 0x0202. insert() reports false if
    // that number is already in the set.
    EXPECT_TRUE(codes.insert(m->CodeHi << 8 | m->CodeLo).second) << m->Name;
    // The selection list shows the same model.
    EXPECT_EQ(rows[i].Model, m->Number);
    EXPECT_EQ(rows[i].CodeLo(), m->CodeLo);
    EXPECT_EQ(rows[i].CodeHi(), m->CodeHi);
    EXPECT_EQ(rows[i].IconName, m->IconName);
  }
  // The indexes just outside the seven rows, and a code that no model has, give a null pointer, so
  // callers have to check before using the result.
  EXPECT_EQ(ModelForRow(-1), nullptr);
  EXPECT_EQ(ModelForRow(7), nullptr);
  EXPECT_EQ(ModelForCode(2, 1), nullptr);
  EXPECT_EQ(ModelForCode(2, 2)->Row, kRowKR71300);
  EXPECT_EQ(rows[kRowK38R72100].Code, 0x0100);
}

TEST(ModelTable, WhatTheWindowsOffer) {
  const TModelOffers k38r71400 = ModelForRow(kRowK38R71400)->Offers;
  EXPECT_FALSE(k38r71400.Simulation);
  EXPECT_FALSE(k38r71400.Fahrenheit);
  EXPECT_TRUE(k38r71400.Diagnosis);
  EXPECT_FALSE(ModelForRow(kRowK38R72100)->Offers.Fahrenheit);
  const TModelOffers kr71100 = ModelForRow(kRowKR71100)->Offers;
  EXPECT_TRUE(kr71100.TeachIn && kr71100.CharacteristicEditor && kr71100.Fahrenheit);
  // These four models offer the same functions and share one payload size; the name in each
  // message tells which row failed.
  for (int row : {kRowKR71300, kRowKR71500, kRowKR71700, kRowKR71900}) {
    const TModelDescriptor& m = *ModelForRow(row);
    EXPECT_TRUE(m.Offers.Fahrenheit && m.Offers.Simulation && m.Offers.Diagnosis) << m.Name;
    EXPECT_FALSE(m.Offers.TeachIn || m.Offers.CharacteristicEditor) << m.Name;
    EXPECT_EQ(m.PayloadSize, 260u) << m.Name;
  }
  EXPECT_STREQ(ModelForRow(kRowKR71900)->HelpFolder, "KR71900");
}
