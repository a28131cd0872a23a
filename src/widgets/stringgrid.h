#pragma once
// A string grid over a model/view table: shows a TextGrid (title row as the
// header, an optional fixed first column of row titles), with CSV load and save.
// Cells are selected in blocks with the mouse or the keyboard and copied as
// tab-separated text; the grid's actions form its context menu.
#include <QTableView>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/textgrid.h"

class QAction;

namespace pricora {

class StringGridModel;
struct GridCell;

class StringGrid : public QTableView {
  Q_OBJECT
 public:
  explicit StringGrid(QWidget* parent = nullptr);
  ~StringGrid() override;

  // The content. After changing it through Table(), call Refresh().
  const TextGrid& Table() const;
  TextGrid& Table();
  void SetTable(TextGrid table);
  void Refresh();

  // Convenience accessors that refresh the view themselves.
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  int RowCount() const;
  void SetRowCount(int count);

  // Whether the user may edit cells (the fixed column never is editable).
  void SetEditable(bool editable);
  bool Editable() const;

  // Load: an RFC 4180 table, title line first, empty lines skipped. Save: the
  // titles, then every row; CR LF line ends. False when the file cannot be
  // read or written.
  bool LoadFromCsvFile(const std::string& path);
  bool SaveToCsvFile(const std::string& path) const;

  // The selected cells (TextGrid rows), their text as a spreadsheet pastes it
  // (see SelectionAsTabText), and that text put on the clipboard.
  std::vector<GridCell> SelectedCells() const;
  QString SelectedText() const;
  void CopySelection();
  // Selects the rows of the selected cells whole, the way Shift+Space does.
  void SelectWholeRows();
  // Shows TextGrid row `row` in bold, to mark it (-1: none).
  void SetBoldRow(int row);

  // "Copy" (Ctrl+C) and "Select All" (Ctrl+A); both are in the context menu,
  // which lists every action of the grid in the order they were added.
  QAction* CopyAction;
  QAction* SelectAllAction;

  // Called with (col, row, new text) when an edit is committed; returns the text
  // that the cell keeps (the set-edit-text rule of a page).
  std::function<std::string(int, int, const std::string&)> set_edit_text;
  // When true, a comma typed into a cell editor becomes a point.
  bool comma_to_point = false;

 signals:
  // An edit of cell (col, row) has ended and its text is stored.
  void EditingDone(int col, int row);
  // An edit has stored a text in cell (col, row) that differs from the one it
  // held; raised before EditingDone.
  void CellTextChanged(int col, int row);
  // The context menu is about to open: actions may update whether they apply.
  void ContextMenuAboutToShow();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void FlushEdits();
  void ApplyColumnWidths();
  void ColumnResized(int col, int new_width);
  // Called by the model once an edited text is stored.
  void CellEdited(int col, int row);

  StringGridModel* model_;
  bool editable_ = false;
  int bold_row_ = -1;
  bool applying_widths_ = false;
  // While an editor commits, EditingDone waits until the editor is closed, so a
  // handler that refreshes the grid does not pull the model out from under it.
  bool committing_ = false;
  std::vector<std::pair<int, int>> pending_edits_;
  friend class StringGridModel;
};

}  // namespace pricora
