/*
 * Makes and names the widgets that the pages' Build methods put together. Every widget gets a Qt
 * parent that owns it, so callers keep plain pointers and delete nothing. The object names matter
 * beyond display: pages find labels again by name with findChild.
 */
#include "pages/pagekit.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "widgets/boundedspinbox.h"
#include "widgets/plaintext.h"
#include "widgets/stringgrid.h"

namespace pricora {

QWidget* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  return panel;
}

// The box is handed out as a plain QSpinBox, but EnsureBuilt searches the page for BoundedSpinBox
// children once Build returns, so the box must sit somewhere under the page by then to have its
// refusals told.
QSpinBox* MakeSpinEdit(QWidget* parent, const char* name, const InputRange& range,
                       const QString& accessible_name) {
  // A number typed beyond the range is told (Page::Notice), not just dropped.
  auto* spin = new BoundedSpinBox(parent);
  spin->setObjectName(name);
  // The range goes first because a spin box cuts a value to the range in force: under Qt's default
  // of 0 to 99, a start of 500 would become 99.
  spin->setRange(range.min, range.max);
  spin->setValue(range.start);
  spin->setAccessibleName(accessible_name);
  return spin;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, const QString& accessible_name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(false);
  combo->setAccessibleName(accessible_name);
  return combo;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
  QLabel* label = NewPlainLabel(caption, parent);
  label->setObjectName(name);
  label->setBuddy(buddy);
  return label;
}

namespace {

StringGrid* MakeGrid(QWidget* parent, const char* name, const QString& accessible_name,
                     TextGrid table, bool editable) {
  auto* grid = new StringGrid(parent);
  grid->setObjectName(name);
  grid->SetTable(std::move(table));
  grid->SetEditable(editable);
  grid->setAccessibleName(accessible_name);
  return grid;
}

}  // namespace

StringGrid* MakeResultGrid(QWidget* parent, const char* name, const QString& accessible_name,
                           const std::vector<GridColumn>& columns) {
  TextGrid table;
  table.columns = columns;
  return MakeGrid(parent, name, accessible_name, std::move(table), false);
}

StringGrid* MakeTitledGrid(QWidget* parent, const char* name, const QString& accessible_name) {
  TextGrid table;
  table.fixed_cols = 1;
  table.default_width = 100;
  table.columns = {{"Title", 100}};
  StringGrid* grid = MakeGrid(parent, name, accessible_name, std::move(table), true);
  grid->comma_to_point = true;
  return grid;
}

QSplitter* MakeSplitter(QWidget* parent, const char* name, bool vertical) {
  auto* splitter = new QSplitter(vertical ? Qt::Vertical : Qt::Horizontal, parent);
  splitter->setObjectName(name);
  splitter->setHandleWidth(5);
  splitter->setChildrenCollapsible(false);
  return splitter;
}

// The label stays inside the returned box; a caller that needs it asks findChild for `label_name`
// after this call.
QWidget* Labelled(QWidget* parent, const char* label_name, const QString& caption,
                  QWidget* control) {
  auto* box = new QWidget(parent);
  auto* layout = FlushLayout<QVBoxLayout>(box);
  layout->setSpacing(2);
  layout->addWidget(MakeLabel(box, label_name, caption, control));
  // The control was made under another parent; from here the box owns it, and it shows, hides and
  // goes with the box.
  control->setParent(box);
  layout->addWidget(control);
  return box;
}

}  // namespace pricora
