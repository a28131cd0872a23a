/*
 * Moves text between Qt's combo boxes and check lists and the standard strings used elsewhere. The
 * functions that change a widget block its signals while they work, so a caller has to refresh
 * whatever depends on the selection itself.
 */
#include "widgets/controls.h"

#include <QSignalBlocker>

#include "base/textgrid.h"

namespace pricora {

std::vector<std::string> ComboItems(const QComboBox* combo) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(combo->count()));
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  return items;
}

int ComboIndexOf(const QComboBox* combo, const std::string& text) {
  // Calls the overload that takes a list of strings, on a fresh copy of the entries.
  return ComboIndexOf(ComboItems(combo), text);
}

void ComboSelect(QComboBox* combo, const std::string& text) {
  ComboSetIndex(combo, ComboIndexOf(combo, text));
}

void ComboSetIndex(QComboBox* combo, int index) {
  QSignalBlocker block(combo);
  combo->setCurrentIndex(index);
}

void ComboSetItems(QComboBox* combo, const std::vector<std::string>& items) {
  QSignalBlocker block(combo);
  combo->clear();
  for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
  // Qt selects the first entry added to an empty combo box, so the selection is cleared again once
  // the list is filled.
  combo->setCurrentIndex(-1);
}

std::string ComboText(const QComboBox* combo) {
  // Goes by the index, so words typed into an editable combo box without a selected entry give
  // empty text.
  return combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString();
}

void CheckListSetItems(QListWidget* list, const std::vector<std::string>& items) {
  QSignalBlocker block(list);
  list->clear();
  for (const std::string& text : items) {
    // Passing the list as parent both appends the entry and hands its ownership to the list.
    auto* item = new QListWidgetItem(QString::fromStdString(text), list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    // An entry shows a box only once it has a check state; the flag alone does not draw one.
    item->setCheckState(Qt::Unchecked);
  }
}

bool CheckListIsTicked(const QListWidget* list, int index) {
  // item() gives null for an index outside the list, which counts as not ticked.
  const QListWidgetItem* item = list->item(index);
  return item != nullptr && item->checkState() == Qt::Checked;
}

std::vector<std::string> CheckListTicked(const QListWidget* list) {
  std::vector<std::string> ticked;
  for (int i = 0; i < list->count(); ++i) {
    if (CheckListIsTicked(list, i)) ticked.push_back(list->item(i)->text().toStdString());
  }
  return ticked;
}

}  // namespace pricora
