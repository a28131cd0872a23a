// The Quote window beside other windows and programs on the same quotes
// database: a save over someone else's is refused and offered back, and a
// window that becomes active learns what was saved meanwhile.
#include <QLabel>
#include <QPushButton>

#include "store/quotestore.h"
#include "widgets/dialogs.h"
#include "windows/quoteopendialog.h"
#include "windows/quotewindow.h"

namespace pricora {

// Runs when the window becomes active. The data version is a quick test for any change at all; the
// stamp then tells whether this very quote was touched. Other quotes' saves refresh the Open
// dialog, if visible, and end there.
void QuoteWindow::CheckOtherSaves() {
  if (!store_) return;
  const int64_t data_version = store_->DataVersion();
  if (data_version == seen_data_version_) return;
  // Noted at once, so that one change is announced once and not at every activation.
  seen_data_version_ = data_version;
  if (open_dialog_ != nullptr && open_dialog_->isVisible()) open_dialog_->Refill();
  const QuoteHeader& h = quote_.header;
  // A quote with id 0 was never saved, so no one else can have changed it.
  if (h.id == 0) return;
  const std::optional<QuoteStamp> stamp = store_->StampOf(h.id);
  if (stamp && stamp->version == h.version) return;
  std::string notice;
  if (!stamp) {
    notice = h.number + " was deleted in another window or program. Save as Copy keeps it.";
  } else if (!Modified()) {
    // Nothing here would be lost: the window shows what was saved.
    const std::string number = h.number;
    const LoadedQuote loaded = store_->Load(h.id);
    if (!loaded.quote) return;
    const PriceLists lists = context_.price_lists ? context_.price_lists() : PriceLists{};
    Repricing repricing = RepriceQuote(*loaded.quote, lists);
    Show(*loaded.quote, std::move(repricing));
    notice = number + " was saved" + SavedByWords(*stamp) +
             " in another window or program: this is that version now.";
  } else {
    notice = h.number + " was saved" + SavedByWords(*stamp) +
             " in another window or program since you opened it. Save will ask what to keep.";
  }
  // The label is filled after the branch above, because Show hides it. Modified is asked again for
  // the same reason: after a reload there is nothing left to choose, and a deleted quote has no
  // version to open.
  OtherSave->setText(QString::fromStdString(notice));
  OpenTheirsButton->setVisible(stamp && Modified());
  OtherSave->show();
}

// True only when the quote was saved as a copy. Opening theirs also returns false, since what this
// window held was not saved.
bool QuoteWindow::ResolveConflict(const QuoteConflict& conflict, const std::string& message) {
  if (context_.dialogs == nullptr) {
    Message(message);
    return false;
  }
  QStringList buttons;
  if (!conflict.deleted) buttons << "Open theirs";
  buttons << "Save mine as a copy"
          << "Cancel";
  const Dialogs::Choice choice = context_.dialogs->AskChoice(
      QString::fromStdString(message + (conflict.deleted ? " Save yours as a new quote?"
                                                         : " Open their version, or save yours "
                                                           "as a new quote?")),
      buttons);
  if (choice.index < 0 || choice.index >= buttons.size()) return false;
  // Compared by text because the positions shift: "Save mine as a copy" is button 1 normally, but
  // button 0 when the quote was deleted.
  const QString answer = buttons[choice.index];
  if (answer == "Save mine as a copy") return SaveAsCopy();
  if (answer == "Open theirs") OpenTheirs();
  return false;
}

bool QuoteWindow::OpenTheirs() {
  if (!store_ || quote_.header.id == 0) return false;
  // The reseller chose theirs: this window's changes are given up.
  const LoadedQuote loaded = store_->Load(quote_.header.id);
  // On failure the window keeps its quote and its changes, because Show has not been called yet.
  if (!loaded.quote) {
    Message(loaded.error ? loaded.error->message : "The quote is no longer in the database");
    return false;
  }
  const PriceLists lists = context_.price_lists ? context_.price_lists() : PriceLists{};
  Repricing repricing = RepriceQuote(*loaded.quote, lists);
  Show(*loaded.quote, std::move(repricing));
  return true;
}

// Tells whether the customer's sheet may be made now. A saved quote without changes passes
// unasked; a quote with id 0 is asked about even if nothing was edited.
bool QuoteWindow::SavedForCustomer() {
  if (quote_.header.id != 0 && !Modified()) return true;
  if (context_.dialogs == nullptr) return false;
  const std::string name =
      quote_.header.number.empty() ? "The quote" : "Quote " + quote_.header.number;
  const Dialogs::Choice choice = context_.dialogs->AskChoice(
      QString::fromStdString(name + (quote_.header.id == 0 ? " is not saved yet"
                                                            : " has changes that are not saved") +
                             ": the customer's sheet would show a quote that the quotes database "
                             "does not hold. Save it first?"),
      {"Save", "Make the sheet without saving", "Cancel"});
  // A failed or cancelled save stops the sheet as well. Button 1 goes on without saving; any other
  // answer, or no dialogs to ask with, means no.
  if (choice.index == 0) return SaveQuote();
  return choice.index == 1;
}

}  // namespace pricora
