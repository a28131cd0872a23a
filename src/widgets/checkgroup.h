#pragma once
// A captioned group of check boxes in one column that share the group's height
// equally, each box ticked or cleared on its own.
#include <QGroupBox>
#include <vector>

class QCheckBox;

namespace pricora {

class CheckGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit CheckGroup(const QString& caption, QWidget* parent = nullptr);
  // Appends a box below the others and returns it.
  QCheckBox* AddItem(const QString& caption, bool checked);
  int Count() const { return static_cast<int>(boxes_.size()); }
  // Box i, or nullptr for an index outside the group.
  QCheckBox* Item(int index) const;
  // False for an index outside the group.
  bool Checked(int index) const;

 private:
  std::vector<QCheckBox*> boxes_;
};

}  // namespace pricora
