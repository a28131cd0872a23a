#pragma once
// The small pieces every page is built from: flush layouts, labelled controls,
// spin edits, selectors, grids and splitters.
#include <QString>
#include <string>
#include <vector>

#include "base/textgrid.h"
#include "pricing/inputranges.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QSplitter;
class QWidget;

namespace pricora {

class StringGrid;

// A layout that sets its items edge to edge, without margins.
template <class Layout>
Layout* FlushLayout(QWidget* owner) {
  auto* layout = new Layout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// A widget named `name` whose layout sets its items edge to edge: the designed
// panels that only hold other controls.
QWidget* MakePanel(QWidget* parent, const char* name);

// A spin edit over `range`, at its start value.
QSpinBox* MakeSpinEdit(QWidget* parent, const char* name, const InputRange& range,
                       const QString& accessible_name);
// A drop-down list without free text.
QComboBox* MakeCombo(QWidget* parent, const char* name, const QString& accessible_name);
// A label named `name` that names `buddy` for the keyboard and screen readers.
// It shows every text as plain text: a page's labels also show price-list text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy);

// A result grid: no fixed column, not editable.
StringGrid* MakeResultGrid(QWidget* parent, const char* name, const QString& accessible_name,
                           const std::vector<GridColumn>& columns);
// A grid with a fixed first column of row titles and one "Title" column, as the
// Dealerdesk grids are before anything is loaded; editable, a typed comma
// becomes a point.
StringGrid* MakeTitledGrid(QWidget* parent, const char* name, const QString& accessible_name);

// The splitters between the parts of a page: 5 pixels, never collapsing a part.
QSplitter* MakeSplitter(QWidget* parent, const char* name, bool vertical);

// A caption above its control, in a flush box: the label is named `label_name`.
QWidget* Labelled(QWidget* parent, const char* label_name, const QString& caption,
                  QWidget* control);

}  // namespace pricora
