#pragma once
// Selector helpers shared by the pages. Selections made from code raise no
// change events, so a recalculation never re-enters itself.
#include <QComboBox>
#include <QListWidget>
#include <string>
#include <vector>

namespace pricora {

std::vector<std::string> ComboItems(const QComboBox* combo);
// Position of the last entry equal to `text` exactly, or -1.
int ComboIndexOf(const QComboBox* combo, const std::string& text);
// Selects the entry ComboIndexOf finds (none for -1) without a change event.
void ComboSelect(QComboBox* combo, const std::string& text);
// Selects entry `index` (-1: none) without a change event.
void ComboSetIndex(QComboBox* combo, int index);
// Replaces the entries without change events; nothing ends up selected.
void ComboSetItems(QComboBox* combo, const std::vector<std::string>& items);
// The text of the selected entry, or empty.
std::string ComboText(const QComboBox* combo);

// Check list helpers over a list widget with checkable entries.
void CheckListSetItems(QListWidget* list, const std::vector<std::string>& items);
std::vector<std::string> CheckListTicked(const QListWidget* list);
bool CheckListIsTicked(const QListWidget* list, int index);

}  // namespace pricora
