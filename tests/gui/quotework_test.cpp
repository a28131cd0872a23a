// The Quote window at work beside the rest of the program: where added lines
// go, two windows on one quote, prices reloaded under an open quote, the
// checks of dates and rates, and closing with work unsaved.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

#include "quote_fixture.h"
#include "store/sqlitestore.h"
#include "widgets/elidedlabel.h"
#include "widgets/plaintext.h"
#include "widgets/statusbar.h"
#include "windows/quoteopendialog.h"
#include "windows/quoteopenmodel.h"

namespace pricora::testing {
namespace {

using Answer = Dialogs::SaveAnswer;

class QuoteWorkTest : public QuoteTest {
 protected:
  // A second Quote window on the same database, as another window of the
  // same desk would hold it, saving under `name`.
  std::unique_ptr<QuoteWindow> SecondWindow(TpricoraForm& w, const std::string& name) {
    QuoteContext context;
    context.dialogs = &dialogs;
    context.database_path = [this] { return (DataDir() / "quotes.sqlite").string(); };
    context.price_lists = [&w] { return w.CurrentPriceLists(); };
    context.vat = [&w] { return w.SelectedVat(); };
    context.user_name = [name] { return name; };
    return std::make_unique<QuoteWindow>(std::move(context));
  }
  // The status message's text as the panel paints it, its code apart.
  static QString Status(TpricoraForm& w) {
    return w.Status() ? QString::fromStdString(w.Status()->text) : QString();
  }
};

TEST_F(QuoteWorkTest, LinesGoToTheQuoteTheResellerMeans) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  // The message paints whole, its colour code kept apart from its text.
  EXPECT_EQ(Status(w).toStdString().rfind("Added to the new quote (4 lines): Dealerdesk:", 0), 0u)
      << Status(w).toStdString();
  EXPECT_EQ(w.Status()->code, 1);
  QTest::keyClicks(q->Customer, "Acme GmbH");
  ASSERT_TRUE(q->SaveQuote());
  const std::string number = q->CurrentQuote().header.number;

  // The first line added to a saved quote asks where it goes; Cancel adds nothing.
  ShowPage(w, 4);
  w.AddToQuote();
  ASSERT_EQ(dialogs.choice_questions.size(), 1u);
  EXPECT_EQ(dialogs.choice_questions[0].text.toStdString(),
            "Add to " + number + " (Acme GmbH) or start a new quote?");
  EXPECT_EQ(dialogs.choice_questions[0].buttons,
            (QStringList{QString::fromStdString("Add to " + number), "Start a new quote",
                         "Cancel"}));
  EXPECT_EQ(q->CurrentQuote().lines.size(), 4u);
  dialogs.choice_answer = QString::fromStdString("Add to " + number);
  w.AddToQuote();
  EXPECT_EQ(q->CurrentQuote().lines.size(), 5u);
  EXPECT_EQ(Status(w).toStdString(),
            "Added to " + number + " (5 lines): " + q->CurrentQuote().lines.back().description);
  w.AddToQuote();  // asked once per quote
  EXPECT_EQ(dialogs.choice_questions.size(), 2u);
  EXPECT_EQ(q->CurrentQuote().lines.size(), 6u);

  // Opened anew, it asks again; "Start a new quote", kept, leaves it alone
  // (its unsaved lines only after asking).
  ASSERT_TRUE(q->SaveQuote());
  ASSERT_TRUE(q->OpenQuote(q->CurrentQuote().header.id));
  dialogs.choice_answer = "Start a new quote";
  dialogs.choice_remember = true;
  w.AddToQuote();
  EXPECT_EQ(dialogs.choice_questions.size(), 3u);
  EXPECT_EQ(q->CurrentQuote().header.id, 0);
  EXPECT_EQ(q->CurrentQuote().lines.size(), 1u);
  ASSERT_TRUE(q->SaveQuote());
  w.AddToQuote();  // the kept answer: no question, another new quote
  EXPECT_EQ(dialogs.choice_questions.size(), 3u);
  EXPECT_EQ(q->CurrentQuote().header.id, 0);
  EXPECT_TRUE(dialogs.messages.empty());

  // A Dealerdesk line at the page's start values is refused with the reason.
  ShowPage(w, 1);
  w.DealerDeskSheet->dbSpinEdit->setValue(0);
  w.AddToQuote();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "Enter the number of databases on the Dealerdesk page first: a line for 0 databases "
            "has nothing to sell");
  EXPECT_EQ(q->CurrentQuote().lines.size(), 1u);
}

TEST_F(QuoteWorkTest, TheDealerdeskPlanIsTheOneClickedLast) {
  TpricoraForm& w = StartWithPrices();
  ShowPage(w, 1);
  DealerDeskPage* page = w.DealerDeskSheet;
  page->dbSpinEdit->setValue(5);
  StringGrid* results = page->CalculationStringGrid;
  StringGrid* prices = page->PriceStringGrid;
  QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                    results->visualRect(results->model()->index(0, 1)).center());
  QTest::mouseClick(prices->viewport(), Qt::LeftButton, {},
                    prices->visualRect(prices->model()->index(1, 2)).center());
  EXPECT_EQ(page->ChosenRow(), 2);
  // The results show the same plan selected, also after a recalculation.
  page->clientSpinEdit->setValue(2);
  EXPECT_TRUE(results->selectionModel()->isRowSelected(1, {}));
  EXPECT_FALSE(results->selectionModel()->isRowSelected(0, {}));
  w.AddToQuote();
  ASSERT_EQ(w.QuoteForm->CurrentQuote().lines.size(), 1u);
  EXPECT_EQ(w.QuoteForm->CurrentQuote().lines[0].source.plan, "Dedicated");
}

TEST_F(QuoteWorkTest, TwoWindowsOnOneQuoteNeverLoseASave) {
  TpricoraForm& w = StartWithLines();
  w.SetUserName("Anna");
  QuoteWindow* mine = w.QuoteForm;
  ASSERT_TRUE(mine->SaveQuote());
  const int64_t id = mine->CurrentQuote().header.id;
  const std::string number = mine->CurrentQuote().header.number;
  std::unique_ptr<QuoteWindow> theirs = SecondWindow(w, "Ben");
  ASSERT_TRUE(theirs->OpenQuote(id));

  // Anna saves; Ben's window, unchanged, takes her version when it looks.
  mine->Lines->item(0, QuoteWindow::kQuantityCol)->setText("4");
  mine->Notes->setPlainText("Four of them");
  ASSERT_TRUE(mine->SaveQuote());
  theirs->CheckOtherSaves();
  EXPECT_EQ(theirs->CurrentQuote().lines[0].quantity, 4);
  EXPECT_TRUE(theirs->OtherSave->isVisibleTo(theirs.get()));
  EXPECT_NE(theirs->OtherSave->text().toStdString().find(number + " was saved by Anna at "),
            std::string::npos)
      << theirs->OtherSave->text().toStdString();

  // Both change it; the later save is refused and offered back.
  mine->Lines->item(0, QuoteWindow::kQuantityCol)->setText("5");
  ASSERT_TRUE(mine->SaveQuote());
  QTest::keyClicks(theirs->Customer, "Borealis");
  EXPECT_FALSE(theirs->SaveQuote());
  ASSERT_EQ(dialogs.choice_questions.size(), 1u);
  EXPECT_NE(dialogs.choice_questions[0].text.toStdString().find(
                "Quote " + number + " was saved by Anna at "),
            std::string::npos);
  EXPECT_EQ(dialogs.choice_questions[0].buttons,
            (QStringList{"Open theirs", "Save mine as a copy", "Cancel"}));
  EXPECT_TRUE(theirs->Modified());
  QuoteStore::Opened store = SqliteQuoteStore::Open((DataDir() / "quotes.sqlite").string());
  ASSERT_TRUE(store.store) << store.error;
  EXPECT_EQ(store.store->Load(id).quote->header.customer, "");
  EXPECT_EQ(store.store->Load(id).quote->lines[0].quantity, 5);

  dialogs.choice_answer = "Save mine as a copy";
  ASSERT_TRUE(theirs->SaveQuote());
  EXPECT_NE(theirs->CurrentQuote().header.id, id);
  EXPECT_EQ(store.store->Load(theirs->CurrentQuote().header.id).quote->header.customer,
            "Borealis");
  EXPECT_EQ(store.store->Load(id).quote->lines[0].quantity, 5);

  // A delete of a quote saved since it was opened asks first.
  ASSERT_TRUE(theirs->OpenQuote(id));
  mine->Lines->item(0, QuoteWindow::kQuantityCol)->setText("6");
  ASSERT_TRUE(mine->SaveQuote());
  const std::string saved_at = store.store->StampOf(id)->saved_at;
  dialogs.answer_ok = true;
  dialogs.questions.clear();
  EXPECT_TRUE(theirs->DeleteQuote());
  ASSERT_EQ(dialogs.questions.size(), 2u);
  EXPECT_EQ(dialogs.questions[1].toStdString(),
            "Quote " + number + " was changed by Anna at " + saved_at.substr(0, 16) +
                " since you opened it. Delete it anyway, with their changes?");
  EXPECT_FALSE(store.store->Load(id).quote);
}

// A quote that is open is priced again when the lists are reloaded, and its
// marks show every amount that moves.
TEST_F(QuoteWorkTest, AReloadPricesTheOpenQuoteAgain) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  EXPECT_FALSE(q->PricesBar->isVisibleTo(q));
  WriteData("webnest.csv", "plan,Basic,72,7.5\nplan,Pro,120,\nwebsupport,Gold,24,2\n");
  w.SpkToolbar1->ReloadButton->click();
  EXPECT_TRUE(q->PricesBar->isVisibleTo(q));
  EXPECT_NE(q->PricesBarText->text().toStdString().find(
                "Line 1, Basic: cost 6.00 \u2192 7.50 a month, cost 60.00 \u2192 72.00 a year, "
                "sell 7.20 \u2192 9.00 a month, sell 72.00 \u2192 86.40 a year"),
            std::string::npos)
      << q->PricesBarText->text().toStdString();
  EXPECT_EQ(Row(q->Lines, 0)[QuoteWindow::kYearlySellCol], "72.00 \u2192 86.40");
}

TEST_F(QuoteWorkTest, DatesRatesAndCurrencyCodesAreChecked) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  const QDate date = q->Date->date();
  // A later date moves valid-until by as many days; valid-until cannot be earlier.
  q->Date->setDate(date.addDays(10));
  EXPECT_EQ(q->ValidUntil->date(), date.addDays(40));
  q->ValidUntil->setDate(date.addDays(5));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(q->ValidUntil->date(), date.addDays(40));
  dialogs.messages.clear();

  // A code that is no code is refused where it is typed.
  q->Currency->setEditText("US");
  emit q->Currency->lineEdit()->editingFinished();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(q->CurrentQuote().header.currency.code, "EUR");
  dialogs.messages.clear();

  // A decimal comma is a point; a rate that makes every amount 0.00 is refused.
  q->Currency->setEditText("chf");
  emit q->Currency->lineEdit()->editingFinished();
  q->Rate->setText("0,94");
  emit q->Rate->editingFinished();
  EXPECT_EQ(q->CurrentQuote().header.currency.rate, 0.94);
  q->Rate->setText("0.00001");
  emit q->Rate->editingFinished();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "At 0.00001 every amount of the quote would be 0.00: that is no rate");
  EXPECT_EQ(q->CurrentQuote().header.currency.rate, 0.94);
  dialogs.messages.clear();

  // Once the price lists are in USD, the CHF rate against EUR is not offered,
  // and the Markups dialog says why.
  ASSERT_TRUE(q->SaveQuote());
  MarkupsDialog* markups = q->ShowMarkups();
  ASSERT_NE(markups, nullptr);
  markups->BaseCurrency->setText("USD");
  EXPECT_EQ(markups->RatesNote->text().toStdString(),
            "Not offered: CHF, whose rates were set against EUR, not against the price lists' "
            "currency USD. Type their rates again in a quote.");
  markups->OkButton->click();
  ASSERT_TRUE(q->NewQuoteCommand());
  EXPECT_EQ(q->CurrentQuote().header.base_currency, "USD");
  EXPECT_EQ(q->Currency->findText("CHF"), -1);
  q->Currency->setEditText("CHF");
  emit q->Currency->lineEdit()->editingFinished();
  EXPECT_EQ(q->CurrentQuote().header.currency.rate, 0);  // waits for a rate against USD
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(QuoteWorkTest, LocalVatChargesTheHomeCountryOfSettingsWhenSaved) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  w.SetHomeCountry("Germany");
  q->VatMode->setCurrentIndex(static_cast<int>(VatTreatment::kLocal));
  ASSERT_TRUE(q->SaveQuote());
  EXPECT_EQ(q->CurrentQuote().header.home_country, "Germany");
  EXPECT_EQ(q->Totals->horizontalHeaderItem(1)->text(), "Local VAT 19% (Germany)");
  EXPECT_EQ(q->VatNote->text(), "Germany (your home country)");
  // A new home country in Settings is taken at the next save.
  w.SetHomeCountry("Sweden");
  q->Notes->setPlainText("Moved");
  ASSERT_TRUE(q->SaveQuote());
  EXPECT_EQ(q->Totals->horizontalHeaderItem(1)->text(), "Local VAT 25% (Sweden)");
  // Without VAT the last column is a plain total, and the long reverse-charge
  // title is not cut.
  q->VatMode->setCurrentIndex(static_cast<int>(VatTreatment::kReverseCharge));
  EXPECT_EQ(q->Totals->horizontalHeaderItem(2)->text(), "Total");
  q->show();
  QApplication::processEvents();
  const QHeaderView* header = q->Totals->horizontalHeader();
  EXPECT_GE(header->sectionSize(1),
            header->fontMetrics().horizontalAdvance(q->Totals->horizontalHeaderItem(1)->text()));
}

TEST_F(QuoteWorkTest, TheWindowHoldsAnyNameAndKeepsWhatIsTypedAfterTab) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  q->show();
  q->resize(980, 680);
  QApplication::processEvents();
  const int width = q->width();
  q->Customer->setText(QString(600, 'W'));
  emit q->Customer->textEdited(q->Customer->text());
  QApplication::processEvents();
  EXPECT_EQ(q->width(), width);
  EXPECT_LE(q->minimumSizeHint().width(), 1024);
  EXPECT_TRUE(q->Title->ShownText().endsWith(QChar(0x2026)));

  // A quantity typed, Tab, a markup typed: both are kept.
  q->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(q));
  q->Lines->setFocus();
  q->Lines->setCurrentCell(0, QuoteWindow::kQuantityCol);
  q->Lines->editItem(q->Lines->item(0, QuoteWindow::kQuantityCol));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "2");
  QTest::keyClick(editor, Qt::Key_Tab);
  QApplication::processEvents();
  // Tab moved on to the next editable cell, the markup, with its editor open.
  editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "30");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(q->CurrentQuote().lines[0].quantity, 2);
  EXPECT_EQ(q->CurrentQuote().lines[0].markup_percent, 30);
}

TEST_F(QuoteWorkTest, TheOpenDialogShowsEveryColumnAt1024x768) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  QTest::keyClicks(q->Customer, "Acme");
  ASSERT_TRUE(q->SaveQuote());
  QuoteOpenDialog* open = q->ShowOpenDialog();
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->WaitForListing());
  open->resize(std::min(open->width(), 1000), 600);
  QApplication::processEvents();
  const QHeaderView* header = open->Quotes->header();
  const int last = header->count() - 1;
  EXPECT_LE(header->sectionPosition(last) + header->sectionSize(last),
            open->Quotes->viewport()->width());
  // The customer, which takes the room left, keeps room to be read.
  EXPECT_GE(header->sectionSize(QuoteListModel::kCustomerCol), 100);
  const QAbstractItemModel* model = open->Quotes->model();
  EXPECT_EQ(model->headerData(QuoteListModel::kOnceCol, Qt::Horizontal).toString(), "One-time net");
  const QString yearly = model->index(0, QuoteListModel::kYearlyCol, {}).data().toString();
  EXPECT_TRUE(yearly.endsWith(" EUR")) << yearly.toStdString();
  EXPECT_EQ(model->index(0, QuoteListModel::kStatusCol, {}).data().toString(), "Draft");
  // Who saved it last and on which day (the time is in the tooltip).
  const QuoteHeader& saved = q->CurrentQuote().header;
  EXPECT_EQ(model->headerData(QuoteListModel::kSavedByCol, Qt::Horizontal).toString(), "Saved by");
  EXPECT_EQ(model->index(0, QuoteListModel::kSavedByCol, {}).data().toString().toStdString(),
            saved.saved_by);
  EXPECT_EQ(model->headerData(QuoteListModel::kSavedAtCol, Qt::Horizontal).toString(), "Saved at");
  EXPECT_EQ(model->index(0, QuoteListModel::kSavedAtCol, {}).data().toString().toStdString(),
            saved.saved_at.substr(0, 10));
  // Tooltips show the text as it stands, never as rich text.
  EXPECT_EQ(model->index(0, QuoteListModel::kSavedAtCol, {}).data(Qt::ToolTipRole).toString(),
            PlainToolTip(QString::fromStdString(saved.saved_at)));
  EXPECT_EQ(model->index(0, QuoteListModel::kCustomerCol, {}).data(Qt::ToolTipRole).toString(),
            PlainToolTip("Acme"));
  // The day of the save and the count of lines wait in the header's menu,
  // leaving the customer its room; the tooltips have them meanwhile.
  EXPECT_TRUE(header->isSectionHidden(QuoteListModel::kSavedAtCol));
  EXPECT_TRUE(header->isSectionHidden(QuoteListModel::kLinesCol));
  const std::string lines = std::to_string(q->CurrentQuote().lines.size()) + " lines";
  EXPECT_EQ(model->index(0, QuoteListModel::kSavedByCol, {}).data(Qt::ToolTipRole).toString(),
            PlainToolTip(QString::fromStdString(saved.saved_by + " at " + saved.saved_at)));
  EXPECT_EQ(model->index(0, QuoteListModel::kNumberCol, {}).data(Qt::ToolTipRole).toString(),
            PlainToolTip(QString::fromStdString(saved.number + ", " + lines)));
  for (QAction* show : header->actions()) {
    if (show->text() == "Saved at") show->trigger();
  }
  EXPECT_FALSE(header->isSectionHidden(QuoteListModel::kSavedAtCol));
  open->reject();
}

// The internal sheet's dozen columns fit the page: long descriptions wrap,
// and no amount or title is cut short.
TEST_F(QuoteWorkTest, TheInternalSheetFitsItsColumns) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  q->Lines->item(1, QuoteWindow::kQuantityCol)->setText("100000");
  const std::filesystem::path pdf = OutDir() / "internal.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  ASSERT_TRUE(q->SavePdf(true));
  const std::string text = PdfText(pdf);
  EXPECT_EQ(text.find("\u2026"), std::string::npos) << text;
  for (const char* shown : {"Unit price", "Markup %", "Profit per year", "1500000.00",
                            "14600000.00", "Integrations:"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  }
}

// Closing with unsaved prices and an unsaved quote asks about both; Cancel
// at either leaves everything as it was, the prices' mark included.
TEST_F(QuoteWorkTest, ClosingAsksAboutPricesAndTheQuoteAndCancelKeepsBoth) {
  TpricoraForm& w = StartWithLines();
  StringGrid* grid = w.DealerDeskSheet->PriceStringGrid;
  grid->model()->setData(grid->model()->index(0, 3), "7", Qt::EditRole);
  ASSERT_TRUE(w.PricesEdited());

  dialogs.save_answers = {Answer::kDiscard, Answer::kCancel};
  EXPECT_FALSE(w.close());
  EXPECT_EQ(dialogs.save_discard_questions,
            (std::vector<QString>{"Save your price changes?",
                                  "The new quote has changes that are not saved. Save them?"}));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.PricesEdited());
  EXPECT_TRUE(w.windowTitle().startsWith("*"));
  EXPECT_EQ(grid->Cell(3, 1), "7");

  // The next F5 asks again before it throws the edit away.
  dialogs.save_answer = Answer::kCancel;
  w.SpkToolbar1->ReloadButton->click();
  EXPECT_EQ(dialogs.save_discard_questions.size(), 3u);
  EXPECT_EQ(grid->Cell(3, 1), "7");

  // Save on both saves both, then closes.
  dialogs.save_answers = {Answer::kSave, Answer::kSave};
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.QuoteForm->CurrentQuote().header.number.empty());
  EXPECT_NE(ReadData("userdata.csv").find("7,12"), std::string::npos);
}

}  // namespace
}  // namespace pricora::testing
