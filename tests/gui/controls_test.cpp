// Selections made from code never raise change events.
#include "widgets/controls.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>

namespace pricora {
namespace {

TEST(Controls, ComboSelectPicksTheLastEqualEntryWithoutAChangeEvent) {
  QComboBox combo;
  ComboSetItems(&combo, {"S1", "S2", "S1", "s3"});
  QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
  EXPECT_EQ(combo.currentIndex(), -1);

  ComboSelect(&combo, "S1");
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(ComboText(&combo), "S1");
  ComboSelect(&combo, "S3");  // letter case counts: no entry, no selection
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(ComboText(&combo), "");
  ComboSetItems(&combo, {"A"});
  EXPECT_EQ(changes.count(), 0);

  combo.setCurrentIndex(0);  // a change the user makes is reported
  EXPECT_EQ(changes.count(), 1);
}

TEST(Controls, CheckListsFilledFromCodeStartUnticked) {
  QListWidget list;
  QSignalSpy changes(&list, &QListWidget::itemChanged);
  CheckListSetItems(&list, {"Backup", "Sync"});
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(CheckListTicked(&list).empty());
  list.item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(CheckListTicked(&list), std::vector<std::string>{"Sync"});
}

}  // namespace
}  // namespace pricora
