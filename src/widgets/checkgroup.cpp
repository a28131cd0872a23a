#include "widgets/checkgroup.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace pricora {

namespace {
// Space between the boxes and the group's edges.
constexpr int kEdge = 6;
}  // namespace

CheckGroup::CheckGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
  column->setSpacing(0);
}

QCheckBox* CheckGroup::AddItem(const QString& caption, bool checked) {
  auto* box = new QCheckBox(caption, this);
  box->setChecked(checked);
  // Equal stretch and an expanding height give every box the same share.
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  static_cast<QVBoxLayout*>(layout())->addWidget(box, 1);
  boxes_.push_back(box);
  return box;
}

QCheckBox* CheckGroup::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return boxes_[static_cast<size_t>(index)];
}

bool CheckGroup::Checked(int index) const {
  const QCheckBox* box = Item(index);
  return box != nullptr && box->isChecked();
}

}  // namespace pricora
