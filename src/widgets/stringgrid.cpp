#include "widgets/stringgrid.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <set>
#include <string_view>

#include "base/csv.h"
#include "base/numbers.h"
#include "base/tabletext.h"

namespace pricora {

namespace {

// The grid keeps its texts as UTF-8.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The table model over the grid's TextGrid. View row r is TextGrid row r + 1:
// the TextGrid's title row is shown by the horizontal header instead.
class StringGridModel : public QAbstractTableModel {
 public:
  explicit StringGridModel(StringGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

  TextGrid table;

  void Reset() {
    beginResetModel();
    endResetModel();
  }

  void CellChanged(int col, int row) {
    if (row == 0) {
      emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
      QModelIndex i = index(row - 1, col);
      emit dataChanged(i, i);
    }
  }

  bool IsFixed(int col) const { return col < table.fixed_cols; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : table.RowCount() - 1;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : table.ColCount();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
      case Qt::AccessibleTextRole:
        return FromUtf8(table.Cell(index.column(), index.row() + 1));
      case Qt::BackgroundRole:
        if (IsFixed(index.column())) return grid_->palette().brush(QPalette::Button);
        return {};
      case Qt::ForegroundRole:
        if (IsFixed(index.column())) return grid_->palette().brush(QPalette::ButtonText);
        return {};
      case Qt::TextAlignmentRole: {
        // Amounts line up on their last digit, as in a ledger; texts stay
        // left. The column says which it holds.
        if (IsFixed(index.column()) || table.ColumnKindAt(index.column()) == ColumnKind::kText) {
          return {};
        }
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      }
      case Qt::FontRole:
        if (index.row() + 1 == grid_->bold_row_) {
          QFont bold = grid_->font();
          bold.setBold(true);
          return bold;
        }
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return QString::fromStdString(table.ColumnTitle(section));
    return section + 1;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_->editable_ && !IsFixed(index.column())) f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int col = index.column();
    const int row = index.row() + 1;
    std::string text = value.toString().toStdString();
    if (grid_->set_edit_text) text = grid_->set_edit_text(col, row, text);
    const bool changed = table.Cell(col, row) != text;
    table.SetCell(col, row, std::move(text));
    emit dataChanged(index, index);
    // Told at once: what listens only takes note, it does not touch the grid.
    if (changed) emit grid_->CellTextChanged(col, row);
    grid_->CellEdited(col, row);
    return true;
  }

 private:
  StringGrid* grid_;
};

namespace {

// Paints the fixed column like a header (never highlighted) and turns a typed
// comma into a point when the grid asks for it.
class StringGridDelegate : public QStyledItemDelegate {
 public:
  explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (index.column() >= grid_->Table().fixed_cols) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem opt(option);
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, opt, index);
    painter->save();
    painter->setPen(grid_->palette().color(QPalette::Mid));
    painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
    painter->restore();
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && grid_->comma_to_point) {
      auto* key = static_cast<QKeyEvent*>(event);
      auto* edit = qobject_cast<QLineEdit*>(object);
      if (edit && key->text().contains(QLatin1Char(','))) {
        QString text = key->text();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        edit->insert(text);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  StringGrid* grid_;
};

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(new StringGridModel(this)) {
  setModel(model_);
  setItemDelegate(new StringGridDelegate(this));
  setFrameShape(QFrame::NoFrame);
  // Blocks of cells, so that a reseller can take out just the figures needed.
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // Tab leaves the grid like it leaves any other control.
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->hide();
  // Fixed row heights keep the view fast with thousands of rows.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(true);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int col, int, int new_width) { ColumnResized(col, new_width); });
  ApplyColumnWidths();

  // The shortcuts work while the grid (or its cell editor) has the focus only,
  // so that every grid copies its own cells; an open editor copies its text.
  CopyAction = new QAction("&Copy", this);
  CopyAction->setObjectName("CopyAction");
  CopyAction->setShortcut(QKeySequence::Copy);
  CopyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  CopyAction->setStatusTip("Copy the selected cells as tab-separated text");
  connect(CopyAction, &QAction::triggered, this, &StringGrid::CopySelection);
  addAction(CopyAction);
  SelectAllAction = new QAction("Select &All", this);
  SelectAllAction->setObjectName("SelectAllAction");
  SelectAllAction->setShortcut(QKeySequence::SelectAll);
  SelectAllAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  SelectAllAction->setStatusTip("Select every row of the grid");
  connect(SelectAllAction, &QAction::triggered, this, &QAbstractItemView::selectAll);
  addAction(SelectAllAction);
}

StringGrid::~StringGrid() = default;

const TextGrid& StringGrid::Table() const { return model_->table; }
TextGrid& StringGrid::Table() { return model_->table; }

void StringGrid::SetTable(TextGrid table) {
  model_->table = std::move(table);
  Refresh();
}

void StringGrid::Refresh() {
  // Keep the keyboard user's place across the reset where the cell still exists.
  const QModelIndex current = currentIndex();
  const int cur_row = current.row();
  const int cur_col = current.column();
  // The header may report its own section sizes while it rebuilds; those are
  // not the user's and must not overwrite the table's widths.
  applying_widths_ = true;
  model_->Reset();
  ApplyColumnWidths();
  if (cur_row >= 0 && cur_row < model_->rowCount() && cur_col < model_->columnCount()) {
    setCurrentIndex(model_->index(cur_row, cur_col));
  }
}

QString StringGrid::Cell(int col, int row) const { return FromUtf8(model_->table.Cell(col, row)); }

void StringGrid::SetCell(int col, int row, const QString& text) {
  if (col < 0 || col >= model_->table.ColCount() || row < 0 || row >= model_->table.RowCount())
    return;
  model_->table.SetCell(col, row, text.toStdString());
  model_->CellChanged(col, row);
}

int StringGrid::RowCount() const { return model_->table.RowCount(); }

void StringGrid::SetRowCount(int count) {
  model_->table.SetRowCount(count);
  Refresh();
}

void StringGrid::SetEditable(bool editable) { editable_ = editable; }

bool StringGrid::Editable() const { return editable_; }

bool StringGrid::LoadFromCsvFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  LoadGridFromCsv(model_->table, bytes.toStdString());
  Refresh();
  return true;
}

bool StringGrid::SaveToCsvFile(const std::string& path) const {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const std::string text = SaveGridToCsv(model_->table);
  const qint64 written = file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  return written == static_cast<qint64>(text.size()) && file.error() == QFileDevice::NoError;
}

std::vector<GridCell> StringGrid::SelectedCells() const {
  std::vector<GridCell> cells;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    cells.push_back({index.column(), index.row() + 1});
  }
  return cells;
}

QString StringGrid::SelectedText() const {
  return QString::fromStdString(SelectionAsTabText(model_->table, SelectedCells()));
}

void StringGrid::CopySelection() {
  // Nothing selected copies nothing, rather than emptying the clipboard.
  const QString text = SelectedText();
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void StringGrid::SelectWholeRows() {
  std::set<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.insert(index.row());
  if (rows.empty() && currentIndex().isValid()) rows.insert(currentIndex().row());
  QItemSelection whole;
  for (int row : rows) {
    whole.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
  }
  selectionModel()->select(whole, QItemSelectionModel::Select);
}

void StringGrid::SetBoldRow(int row) {
  bold_row_ = row;
  Refresh();
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  // Shift+Space selects the current rows whole, as in a spreadsheet; it must
  // not start an edit with a space.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ShiftModifier) {
    SelectWholeRows();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event) {
  emit ContextMenuAboutToShow();
  // From the keyboard the menu opens at the current cell, where the user looks.
  QPoint at = event->globalPos();
  if (event->reason() != QContextMenuEvent::Mouse && currentIndex().isValid()) {
    at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
  }
  QMenu menu(this);
  menu.setObjectName("GridContextMenu");
  menu.setAccessibleName(accessibleName() + " menu");
  for (QAction* action : actions()) menu.addAction(action);
  menu.exec(at);
  event->accept();
}

void StringGrid::commitData(QWidget* editor) {
  committing_ = true;
  QTableView::commitData(editor);
  committing_ = false;
  // The delegate closes the editor right after committing and closeEditor
  // reports the edit; should nothing close it, the queued call still does.
  if (!pending_edits_.empty()) {
    QMetaObject::invokeMethod(this, &StringGrid::FlushEdits, Qt::QueuedConnection);
  }
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  FlushEdits();
}

void StringGrid::FlushEdits() {
  std::vector<std::pair<int, int>> edits;
  edits.swap(pending_edits_);
  for (const auto& [col, row] : edits) emit EditingDone(col, row);
}

void StringGrid::CellEdited(int col, int row) {
  if (committing_) {
    pending_edits_.emplace_back(col, row);
  } else {
    emit EditingDone(col, row);
  }
}

void StringGrid::ApplyColumnWidths() {
  applying_widths_ = true;
  const TextGrid& t = model_->table;
  // A column is never narrower than its title ("DB/Month (Sell)" whole); the
  // last one takes whatever room the window leaves.
  const QFontMetrics metrics(horizontalHeader()->font());
  for (int c = 0; c < t.ColCount(); ++c) {
    const int title = metrics.horizontalAdvance(QString::fromStdString(t.ColumnTitle(c))) + 16;
    setColumnWidth(c, std::max(t.ColumnWidth(c), title));
  }
  applying_widths_ = false;
}

void StringGrid::ColumnResized(int col, int new_width) {
  // A width the user drags stays with the table, so the next refresh keeps it.
  // The last column's width is whatever room the window leaves, not the user's.
  if (col == model_->table.ColCount() - 1 && horizontalHeader()->stretchLastSection()) return;
  if (!applying_widths_) model_->table.SetColumnWidth(col, new_width);
}

}  // namespace pricora
