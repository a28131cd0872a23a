/*
 * Shows price changes as a two-level tree, with the name of each price list above its changes and
 * a summary over the whole. ShowChanges sorts the changes into changes_ and rebuilds the tree from
 * them; the copy and CSV commands work from changes_ too, not from the tree. The Close button and
 * Escape only hide the window, so its report is still there when it is shown again, until the next
 * ShowChanges replaces it.
 */
#include "windows/pricechangesform.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/tabletext.h"
#include "platform/filereplace.h"
#include "platform/folders.h"
#include "widgets/dialogs.h"
#include "widgets/placement.h"
#include "widgets/plaintext.h"

namespace pricora {

namespace {

// How a kind reads in the window's second column.
QString KindCaption(PriceChange::Kind kind) {
  // There is no default branch, so that a compiler can point out a kind added to the enum without
  // a caption.
  switch (kind) {
    case PriceChange::Kind::kWarning:
      return "Check";
    case PriceChange::Kind::kIncrease:
      return "Up";
    case PriceChange::Kind::kDecrease:
      return "Down";
    case PriceChange::Kind::kAdded:
      return "New";
    case PriceChange::Kind::kRemoved:
      return "Gone";
    case PriceChange::Kind::kChanged:
      return "Changed";
    case PriceChange::Kind::kMoved:
      return "Moved";
    case PriceChange::Kind::kDuplicate:
      return "Twice";
    case PriceChange::Kind::kMalformed:
      return "Unreadable";
  }
  // Reached only by a value outside the kinds named above.
  return "Changed";
}

}  // namespace

// Qt::Window makes this a window of its own even with an owner, which still deletes it. The tree
// and the summary stay empty until the first ShowChanges.
PriceChangesForm::PriceChangesForm(Dialogs* dialogs, QWidget* owner)
    : QWidget(owner, Qt::Window), dialogs_(dialogs) {
  setObjectName("PriceChangesForm");
  setWindowTitle("Price changes");
  resize(760, 440);

  SummaryLabel = NewPlainLabel(QString(), this);
  SummaryLabel->setObjectName("SummaryLabel");
  SummaryLabel->setWordWrap(true);

  ChangesTree = new QTreeWidget(this);
  ChangesTree->setObjectName("ChangesTree");
  ChangesTree->setAccessibleName("Price changes");
  ChangesTree->setColumnCount(2);
  ChangesTree->setHeaderLabels({"Change", "Kind"});
  // While the last section stretches, its own resize mode is ignored: the Kind column would take
  // the spare width meant for the sentences.
  ChangesTree->header()->setStretchLastSection(false);
  ChangesTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  ChangesTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  ChangesTree->setRootIsDecorated(true);

  CopyButton = new QPushButton("&Copy as text", this);
  CopyButton->setObjectName("CopyButton");
  SaveButton = new QPushButton("&Save as CSV", this);
  SaveButton->setObjectName("SaveButton");
  CloseButton = new QPushButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  connect(CopyButton, &QPushButton::clicked, this, &PriceChangesForm::CopyAsText);
  connect(SaveButton, &QPushButton::clicked, this, &PriceChangesForm::SaveAsCsv);
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::hide);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CopyButton);
  buttons->addWidget(SaveButton);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SummaryLabel);
  layout->addWidget(ChangesTree, 1);
  layout->addLayout(buttons);
}

void PriceChangesForm::ShowChanges(const std::vector<PriceChange>& changes) {
  // The grouping below needs the changes of one list to stand together: in the order A, B, A the
  // list A would get two headings.
  changes_ = SortedForReport(changes);
  ChangesTree->clear();
  int warnings = 0;
  QTreeWidgetItem* list_item = nullptr;
  QString list;
  for (const PriceChange& change : changes_) {
    // The null test starts the first group even when the first change has an empty list name,
    // which would equal the still empty text in list.
    if (list_item == nullptr || QString::fromStdString(change.list) != list) {
      list = QString::fromStdString(change.list);
      list_item = new QTreeWidgetItem(ChangesTree, {list});
      QFont bold = list_item->font(0);
      bold.setBold(true);
      list_item->setFont(0, bold);
      // This works only on an item already in a tree, which the constructor above saw to.
      list_item->setFirstColumnSpanned(true);
      list_item->setExpanded(true);
    }
    auto* item = new QTreeWidgetItem(
        list_item, {QString::fromStdString(change.text), KindCaption(change.kind)});
    // The sentence quotes the price list, which must not pass for rich text.
    item->setToolTip(0, PlainToolTip(item->text(0)));
    // Warnings stand out in bold dark red, and their number decides whether the summary gets its
    // second sentence.
    if (change.kind == PriceChange::Kind::kWarning) {
      ++warnings;
      QFont bold = item->font(0);
      bold.setBold(true);
      item->setFont(0, bold);
      item->setForeground(0, QColor(170, 0, 0));
      item->setForeground(1, QColor(170, 0, 0));
    }
  }
  ChangesTree->expandAll();
  const int count = static_cast<int>(changes_.size());
  // Each arg fills the lowest marker left: 1 gives "1 change in", 3 gives "3 changes in".
  QString summary =
      QString("%1 change%2 in the fetched price lists.").arg(count).arg(count == 1 ? "" : "s");
  // Here the verb takes the ending, not the noun: one warning reads "1 of them concerns", two read
  // "2 of them concern".
  if (warnings > 0) {
    summary += QString(" %1 of them concern%2 your own sell prices: check those first.")
                   .arg(warnings)
                   .arg(warnings == 1 ? "s" : "");
  }
  // Replaces the sentence built above, which would speak of "0 changes".
  if (count == 0) summary = "No price changes in the last fetch";
  SummaryLabel->setText(summary);
  // Set at every call, so that an empty report turns the exports off and a later one turns them on
  // again.
  CopyButton->setEnabled(count > 0);
  SaveButton->setEnabled(count > 0);
}

void PriceChangesForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous event comes from the window system, as when a minimised window is restored; the
  // window then stays where the user put it.
  if (!event->spontaneous()) CentreOverOwner(this);
}

void PriceChangesForm::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget, unlike a QDialog, does nothing of its own on Escape.
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PriceChangesForm::CopyAsText() {
  QApplication::clipboard()->setText(QString::fromStdString(PriceChangesText(changes_)));
}

void PriceChangesForm::SaveAsCsv() {
  if (dialogs_ == nullptr) return;
  // The name carries today's date, not that of the fetch. The folder is joined to it with no
  // separator added here, so it must already end in one.
  const QString proposed = QString::fromStdString(
      GetUserDocumentsDir() +
      ExportFileName("price-changes", QDate::currentDate().toString(Qt::ISODate).toStdString(),
                     "csv"));
  const QString path = dialogs_->AskSaveFileName("Save as CSV", proposed, "CSV files (*.csv)");
  // An empty path means that no file was chosen, and nothing is written.
  if (path.isEmpty()) return;
  // A text comes back only on failure; a successful save says nothing.
  if (std::optional<std::string> failure =
          ReplaceFileContents(path.toStdString(), PriceChangesCsv(changes_))) {
    dialogs_->ShowMessage(QString::fromStdString(*failure));
  }
}

}  // namespace pricora
