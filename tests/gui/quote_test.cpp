// The Quote window over the main window: lines from the pages, saving,
// opening, re-pricing against changed lists, and the ways out.
#include <QElapsedTimer>
#include <fstream>
#include <iostream>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "base/numbers.h"
#include "quote_fixture.h"
#include "quotes/quotesheet.h"
#include "store/sqlitestore.h"
#include "windows/markupsdialog.h"
#include "windows/quoteopendialog.h"
#include "windows/quotewindow.h"

namespace pricora::testing {
namespace {

// Ctrl+S, Ctrl+N and Ctrl+O act in the Quote window, on the quote, while
// the same Ctrl+S in the main window saves the Dealerdesk prices.
TEST_F(QuoteTest, TheQuoteWindowsOwnKeys) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  q->show();
  QTest::keyClicks(q->Customer, "Acme Ltd");
  // The offscreen platform hands activation back to the main window after the
  // markups dialog closes; a user's click in the Quote window does this.
  q->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([q] { return QApplication::activeWindow() == q; }, 2000));
  ASSERT_TRUE(q->Modified());
  QTest::keyClick(q->Customer, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(q->Modified());
  EXPECT_FALSE(q->CurrentQuote().header.number.empty());

  QTest::keyClick(q->Customer, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(q->Lines->rowCount(), 0);
  EXPECT_TRUE(q->Customer->text().isEmpty());

  QTest::keyClick(q, Qt::Key_O, Qt::ControlModifier);
  QuoteOpenDialog* open = q->findChild<QuoteOpenDialog*>();
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([open] { return open->isVisible(); }, 2000));
  open->reject();
}

// Printing loads the printing module and goes through the print dialog; a
// cancelled dialog prints nothing.
TEST_F(QuoteTest, PrintingGoesThroughThePrintDialog) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  SetCompany(q);
  QTest::keyClicks(q->Customer, "Acme Ltd");
  // The customer's sheet of a quote not saved asks first.
  EXPECT_FALSE(q->Print(false));
  ASSERT_EQ(dialogs.choice_questions.size(), 1u);
  EXPECT_EQ(dialogs.print_questions, 0);
  dialogs.choice_answer = "Make the sheet without saving";
  EXPECT_FALSE(q->Print(false));
  EXPECT_EQ(dialogs.print_questions, 1);
  // Printed into a file, it goes where Save as PDF would put it.
  EXPECT_EQ(dialogs.print_proposed.toStdString(),
            (root_ / "home" / "Documents").string() + "/Quote-" + Today() + ".pdf");
  const std::filesystem::path printed = root_ / "quote-printed.pdf";
  dialogs.print_to = QString::fromStdString(printed.string());
  ASSERT_TRUE(q->Print(false));
  EXPECT_EQ(dialogs.print_document.toStdString(), "Quote (not saved) \u2013 Acme Ltd");
  EXPECT_EQ(test_support::ReadFile(printed).substr(0, 5), "%PDF-");
  EXPECT_TRUE(dialogs.messages.empty());
}

// Nodefarm, the fifth page a line can come from, priced at cost plus its
// markup like the other plan page.
TEST_F(QuoteTest, ANodefarmLine) {
  TpricoraForm& w = StartWithPrices();
  QuoteWindow* q = w.QuoteForm;
  ShowPage(w, 5);
  w.NodeFarmSheet->accounts->setValue(2);
  w.NodeFarmSheet->support->setCurrentIndex(w.NodeFarmSheet->support->findText("Care"));
  w.AddToQuote();
  ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().toStdString();
  ASSERT_EQ(q->Lines->rowCount(), 1);
  const std::vector<std::string> line = Row(q->Lines, 0);
  EXPECT_EQ(line[0].rfind("Nodefarm:", 0), 0u) << line[0];
  EXPECT_NE(line[0].find("Care"), std::string::npos) << line[0];
  // Two N1 servers at 10 a month, each with Care support at 2, as the page shows.
  EXPECT_EQ(line[QuoteWindow::kMonthlyCostCol], "24.00");
  const TextGrid& page = w.NodeFarmSheet->grid->Table();
  EXPECT_EQ(page.ColumnTitle(2), "Monthly");
  EXPECT_EQ(StrToFloat(page.Cell(2, page.RowCount() - 3)), 24.0) << page.Cell(0, page.RowCount() - 3);
  EXPECT_EQ(StrToFloat(line[QuoteWindow::kMonthlySellCol]),
            RoundTo2(24.0 * (1 + StrToFloat(line[QuoteWindow::kMarkupCol]) / 100)));
}

TEST_F(QuoteTest, LinesFromThePagesAreSavedReopenedAndRepriced) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().toStdString();
  ASSERT_EQ(q->Lines->rowCount(), 4);
  // Description, quantity, unit cost a month and a year, markup, the line's
  // sell a month, a year and once, its profit a month and a year.
  EXPECT_EQ(Row(q->Lines, 0),
            (std::vector<std::string>{"Webnest: 1 account, plan Basic; Support plan: None", "1",
                                      "6.00", "60.00", "20", "7.20", "72.00", "0.00", "1.20",
                                      "12.00"}))
      << Row(q->Lines, 0)[0];
  EXPECT_EQ(Row(q->Lines, 1)[QuoteWindow::kMonthlyCostCol], "15.00");
  EXPECT_EQ(Row(q->Lines, 2),
            (std::vector<std::string>{"Mailshift: 10 e-mail accounts, 25000 MB", "1", "57.50 once",
                                      "", "0", "0.00", "0.00", "57.50", "0.00 once", ""}))
      << Row(q->Lines, 2)[0];
  // Dealerdesk sells at the price table's sell prices, whatever the markup,
  // to the cent; its monthly cost counts each of the three clients.
  EXPECT_EQ(Row(q->Lines, 3),
            (std::vector<std::string>{"Dealerdesk: Plan: Dedicated; 3 clients, 45 databases", "1",
                                      "29.70 *", "118.80", "table", "14.00", "168.00", "0.00",
                                      "-15.70 *", "49.20"}))
      << Row(q->Lines, 3)[0];
  EXPECT_TRUE(q->ClientFactorNote->isVisibleTo(q));

  // The quantity multiplies its line; a quantity that is no whole number is refused.
  q->Lines->item(0, QuoteWindow::kQuantityCol)->setText("3");
  EXPECT_EQ(Row(q->Lines, 0)[QuoteWindow::kMonthlySellCol], "21.60");
  q->Lines->item(0, QuoteWindow::kQuantityCol)->setText("1.5");
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(q->CurrentQuote().lines[0].quantity, 3);
  dialogs.messages.clear();

  QTest::keyClicks(q->Customer, "Acme Ltd");
  QTest::keyClicks(q->Reference, "PO 77");
  EXPECT_TRUE(q->Modified());
  ASSERT_TRUE(q->SaveQuote());
  const std::string number = q->CurrentQuote().header.number;
  EXPECT_EQ(number, "Q-" + Today().substr(0, 4) + "-0001");
  EXPECT_FALSE(q->Modified());

  // Webnest's Basic plan costs more now; the Stravo server is gone.
  WriteData("webnest.csv", "plan,Basic,72,7.5\nplan,Pro,120,\nwebsupport,Gold,24,2\n");
  WriteData("stravo.csv",
            "serversize,S2,4 GB,100 GB,20,54,100,192\nstoragesize,T1,1 TB,5,14,27,50\n");
  w.SpkToolbar1->ReloadButton->click();
  ASSERT_TRUE(q->NewQuoteCommand());
  EXPECT_TRUE(dialogs.questions.empty());

  QuoteOpenDialog* open = q->ShowOpenDialog();
  ASSERT_NE(open, nullptr);
  QTest::keyClicks(open->Search, "ACME");
  ASSERT_TRUE(open->WaitForListing());
  ASSERT_EQ(open->RowCount(), 1);
  open->Choose(0);
  ASSERT_EQ(q->CurrentQuote().header.number, number);
  EXPECT_FALSE(q->Modified());
  EXPECT_TRUE(q->PricesBar->isVisibleTo(q));
  EXPECT_EQ(q->PricesBarText->text().toStdString(),
            "Prices changed since this quote was made: 1 line\n"
            "Line 1, Basic: cost 18.00 \u2192 22.50 a month, cost 180.00 \u2192 216.00 a year, "
            "sell 21.60 \u2192 27.00 a month, sell 216.00 \u2192 259.20 a year\n"
            "Line 2: No longer in the Stravo price list: server size S1; it keeps its saved price");
  // Until "Update prices" the quote stays as saved, old and new marked.
  // Every amount that moves shows both figures, the sell prices too.
  const std::vector<std::string> marked = Row(q->Lines, 0);
  EXPECT_EQ(marked[QuoteWindow::kMonthlyCostCol], "6.00 \u2192 7.50");
  EXPECT_EQ(marked[QuoteWindow::kYearlyCostCol], "60.00 \u2192 72.00");
  EXPECT_EQ(marked[QuoteWindow::kMonthlySellCol], "21.60 \u2192 27.00");
  EXPECT_EQ(marked[QuoteWindow::kYearlySellCol], "216.00 \u2192 259.20");

  ASSERT_TRUE(q->UpdatePrices());
  EXPECT_EQ(Row(q->Lines, 0)[QuoteWindow::kMonthlySellCol], "27.00");  // 7.50 + 20 %, three of them
  EXPECT_EQ(Row(q->Lines, 0)[QuoteWindow::kMarkupCol], "20");
  EXPECT_EQ(Row(q->Lines, 1)[QuoteWindow::kMonthlyCostCol], "15.00");  // kept at its saved price
  EXPECT_TRUE(q->Modified());
  EXPECT_EQ(q->PricesBarText->text().toStdString(),
            "Line 2: No longer in the Stravo price list: server size S1; it keeps its saved "
            "price");
  ASSERT_TRUE(q->SaveQuote());

  // What was saved comes back as saved.
  QuoteStore::Opened store = SqliteQuoteStore::Open((DataDir() / "quotes.sqlite").string());
  ASSERT_TRUE(store.store) << store.error;
  LoadedQuote loaded = store.store->Load(q->CurrentQuote().header.id);
  ASSERT_TRUE(loaded.quote);
  EXPECT_EQ(*loaded.quote, q->CurrentQuote());
  EXPECT_EQ(loaded.quote->lines[0].cost[kMonthly], 7.5);
}

TEST_F(QuoteTest, TheCustomersSheetShowsSellPricesButNoCostOrProfit) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  SetCompany(q);
  QTest::keyClicks(q->Customer, "Acme Ltd");
  q->Notes->setPlainText("Setup within a week.");
  const std::filesystem::path pdf = OutDir() / "customer.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  dialogs.choice_answer = "Make the sheet without saving";
  ASSERT_TRUE(q->SavePdf(false));
  EXPECT_EQ(dialogs.save_questions.back().proposed.toStdString(),
            (root_ / "home" / "Documents").string() + "/Quote-" + Today() + ".pdf");
  const std::string text = PdfText(pdf);
  for (const char* shown : {"Quote (not saved)", "Acme Ltd", "7.20", "72.00", "57.50",
                            "Net per month", "VAT 24%", "Total with VAT per month", "per year",
                            "Prices in EUR", "VAT 24% (Greece)", "Setup within a week.",
                            "Quote (not saved) \u00b7 Page 1 of 1"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  }
  for (const char* hidden : {"Cost", "cost", "Profit", "profit", "Markup", "Pricora"}) {
    EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << "\n" << text;
  }

  const std::filesystem::path internal = OutDir() / "internal.pdf";
  dialogs.save_as = QString::fromStdString(internal.string());
  ASSERT_TRUE(q->SavePdf(true));
  const std::string inside = PdfText(internal);
  for (const char* shown : {"Unit cost", "Markup %", "Profit per month", "6.00", "1.20",
                            "includes the client factor"}) {
    EXPECT_NE(inside.find(shown), std::string::npos) << shown << "\n" << inside;
  }

  const std::filesystem::path csv = OutDir() / "quote.csv";
  dialogs.save_as = QString::fromStdString(csv.string());
  ASSERT_TRUE(q->ExportCsv());
  const std::string written = test_support::ReadFile(csv);
  // The quote's header first, the lines' table after an empty line, the margin last.
  EXPECT_EQ(written.substr(0, written.find("\r\n\r\n")),
            "Quote,\"(not saved)\"\r\nCustomer,\"Acme Ltd\"\r\nReference,\r\nDate," + Today() +
                "\r\n\"Valid until\"," + q->CurrentQuote().header.valid_until +
                "\r\nCurrency,EUR\r\nRate,\"1 (the price lists' currency)\"\r\n\"VAT mode\","
                "\"VAT of the country\"\r\nVAT,\"VAT 24% (Greece)\"\r\n\"VAT country\",Greece");
  const std::string table = written.substr(written.find("\r\n\r\n") + 4);
  EXPECT_NE(written.find("\"Margin %\""), std::string::npos);
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "Service,Description,Quantity,\"Monthly unit cost\",\"Yearly unit cost\",\"One-time "
            "unit cost\",\"Monthly unit sell\",\"Yearly unit sell\",\"One-time unit sell\",\"Markup "
            "%\",\"Discount %\",Optional,\"Monthly cost\",\"Yearly cost\",\"One-time cost\",\"Monthly sell\",\"Yearly "
            "sell\",\"One-time sell\",\"Monthly profit\",\"Yearly profit\",\"One-time profit\"\r");
  q->CopyTable();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("Quote\t(not saved)\nCustomer\tAcme Ltd\n"));
  EXPECT_TRUE(copied.contains("\n\nService\tDescription\tQuantity\t"));
  EXPECT_TRUE(copied.contains("Webnest\tWebnest: 1 account, plan Basic; Support plan: None\t1\t6.00\t"
                              "60.00\t0.00\t7.20\t72.00\t0.00\t20\t"))
      << copied.toStdString();
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(QuoteTest, AChangedQuoteIsNotThrownAwayWithoutAsking) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  ASSERT_TRUE(q->SaveQuote());
  QTest::keyClicks(q->Customer, "Acme");

  dialogs.answer_ok = false;
  EXPECT_FALSE(q->NewQuoteCommand());
  EXPECT_EQ(q->CurrentQuote().header.customer, "Acme");
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].toStdString(),
            "Quote " + q->CurrentQuote().header.number +
                " has changes that are not saved. Discard them?");
  // Closing the program asks Save, Discard or Cancel; Cancel keeps it open.
  EXPECT_FALSE(w.close());
  ASSERT_EQ(dialogs.save_discard_questions.size(), 1u);
  EXPECT_EQ(dialogs.save_discard_questions[0].toStdString(),
            "Quote " + q->CurrentQuote().header.number +
                " has changes that are not saved. Save them?");
  dialogs.questions.clear();

  // Delete asks first; a refusal keeps the quote.
  EXPECT_FALSE(q->DeleteQuote());
  EXPECT_EQ(q->CurrentQuote().header.id, 1);
  dialogs.answer_ok = true;
  EXPECT_TRUE(q->DeleteQuote());
  EXPECT_EQ(q->CurrentQuote().header.id, 0);
  EXPECT_TRUE(q->CurrentQuote().lines.empty());
  QuoteOpenDialog* open = q->ShowOpenDialog();
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->WaitForListing());
  EXPECT_EQ(open->RowCount(), 0);
  EXPECT_EQ(open->Status->text(), "No quotes saved yet: add lines from the pages and press Save");
}

TEST_F(QuoteTest, ADatabaseThatCannotBeUsedIsNamedAndLeftAlone) {
  MakeDocuments();
  WriteData("webnest.csv", "plan,Basic,60,6\n");
  const std::string junk = "this is not a database, but someone's notes\n";
  WriteData("quotes.sqlite", junk);
  TpricoraForm& w = Start();
  ShowPage(w, 4);
  w.AddToQuote();
  w.AddToQuote();
  // Told once while lines are added (at markup 0), and at every save.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const std::string message = dialogs.messages[0].toStdString();
  EXPECT_NE(message.find((DataDir() / "quotes.sqlite").string()), std::string::npos) << message;
  EXPECT_NE(message.find("The file is left as it is."), std::string::npos) << message;
  EXPECT_EQ(w.QuoteForm->CurrentQuote().lines.size(), 2u);
  EXPECT_FALSE(w.QuoteForm->SaveQuote());
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(w.QuoteForm->ShowOpenDialog(), nullptr);
  EXPECT_EQ(ReadData("quotes.sqlite"), junk);
  // The rest of the window works on.
  EXPECT_EQ(std::string(w.WebNestSheet->grid->Table().Cell(1, 1)), "60");
}

TEST_F(QuoteTest, EveryFieldAndButtonIsNamedAsItsLabelReads) {
  TpricoraForm& w = StartWithPrices();
  QuoteWindow* q = w.QuoteForm;
  for (QPushButton* button : q->findChildren<QPushButton*>()) {
    EXPECT_EQ(button->accessibleName(), button->text()) << button->objectName().toStdString();
  }
  const std::pair<QWidget*, const char*> fields[] = {
      {q->Customer, "Customer"},     {q->Reference, "Reference"},    {q->Date, "Date"},
      {q->ValidUntil, "Valid until"}, {q->VatCountry, "VAT country"}, {q->VatMode, "VAT mode"},
      {q->Currency, "Currency"},     {q->Rate, "Rate"},              {q->Notes, "Notes"},
      {w.SpkToolbar1->AddToQuoteButton, "Add to Quote"}};
  for (const auto& [field, name] : fields) EXPECT_EQ(field->accessibleName(), name);
  EXPECT_EQ(q->ValidUntil->date(), q->Date->date().addDays(30));
  EXPECT_EQ(q->VatCountry->currentText(), "Greece");
}

TEST_F(QuoteTest, AQuoteInAnotherCurrencyCarriesItsRate) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  q->Currency->setEditText("usd");
  emit q->Currency->lineEdit()->editingFinished();
  // No rate yet: the totals say so instead of showing a figure.
  EXPECT_TRUE(q->TotalsError->isVisibleTo(q));
  q->Rate->setText("1.1");
  emit q->Rate->editingFinished();
  EXPECT_FALSE(q->TotalsError->isVisibleTo(q));
  EXPECT_EQ(Row(q->Lines, 0)[QuoteWindow::kMonthlySellCol], "7.92");  // 7.20 EUR at 1.1
  const std::filesystem::path pdf = OutDir() / "usd.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  dialogs.choice_answer = "Make the sheet without saving";
  SetCompany(q);
  ASSERT_TRUE(q->SavePdf(false));
  EXPECT_NE(PdfText(pdf).find("Prices in USD at 1.1 per EUR (rate of " + Today() + ")"),
            std::string::npos);
  // The rate is kept for the currency: a new quote in USD starts with it.
  ASSERT_TRUE(q->SaveQuote());
  ASSERT_TRUE(q->NewQuoteCommand());
  q->Currency->setEditText("USD");
  emit q->Currency->lineEdit()->editingFinished();
  EXPECT_EQ(q->CurrentQuote().header.currency, (CurrencyRate{"USD", 1.1, Today()}));
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace pricora::testing

namespace pricora::testing {
namespace {

// Pictures of the Quote window (a re-priced quote) and of its Open dialog
// when PRICORA_SCREENSHOT_DIR names a folder; skipped otherwise.
TEST_F(QuoteTest, SavesPictures) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  const std::string dir = out;
  TpricoraForm& w = StartWithLines(0);
  QuoteWindow* q = w.QuoteForm;
  q->Lines->item(1, QuoteWindow::kMarkupCol)->setText("25");
  q->Lines->item(2, QuoteWindow::kMarkupCol)->setText("15");
  QTest::keyClicks(q->Customer, "Acme Logistics Ltd");
  QTest::keyClicks(q->Reference, "Web shop move, PO 4471");
  q->Notes->setPlainText("Setup within five working days of the order.");
  q->Lines->item(0, QuoteWindow::kQuantityCol)->setText("3");
  ASSERT_TRUE(q->SaveQuote());
  WriteData("webnest.csv", "plan,Basic,72,7.5\nplan,Pro,120,\nwebsupport,Gold,24,2\n");
  w.SpkToolbar1->ReloadButton->click();
  ASSERT_TRUE(q->OpenQuote(q->CurrentQuote().header.id));
  q->show();
  q->resize(1000, 640);
  QApplication::processEvents();
  EXPECT_TRUE(q->grab().save(QString::fromStdString(dir + "/quote-window.png")));
  // The same at 1024 x 768 in a dark palette, to look at.
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(45, 45, 48));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(60, 60, 64));
  dark.setColor(QPalette::ButtonText, Qt::white);
  const QPalette before = QApplication::palette();
  QApplication::setPalette(dark);
  q->resize(1024, 768);
  QApplication::processEvents();
  EXPECT_TRUE(q->grab().save(QString::fromStdString(dir + "/quote-window-dark.png")));
  QApplication::setPalette(before);

  // The Open dialog as it first opens, at 1024 x 768.
  QuoteOpenDialog* open = q->ShowOpenDialog();
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->WaitForListing());
  QApplication::processEvents();
  EXPECT_TRUE(open->grab().save(QString::fromStdString(dir + "/quote-open.png")));
  open->reject();
}

// Texts stop at their limits where they are typed or pasted, and say so
// there.
TEST_F(QuoteTest, TextsStopAtTheirLimitsWhereTheyAreTyped) {
  TpricoraForm& w = StartWithPrices();
  QuoteWindow* q = w.QuoteForm;
  q->show();
  q->Notes->setPlainText(QString(kNotesLimit + 100, 'n'));
  EXPECT_EQ(q->CurrentQuote().header.notes, std::string(kNotesLimit, 'n'));
  EXPECT_EQ(q->Notes->toPlainText().size(), static_cast<int>(kNotesLimit));
  EXPECT_EQ(q->LimitSaid(), "Notes hold up to 64 KB: the rest was left out.");

  // 400 euro signs are 1,200 bytes: the field's count of characters lets
  // them in, the limit in bytes does not.
  q->Customer->setText(QString(400, QChar(0x20AC)));
  emit q->Customer->textEdited(q->Customer->text());
  EXPECT_EQ(q->CurrentQuote().header.customer.size(), 1023u);  // 341 whole signs
  EXPECT_EQ(q->Customer->text().size(), 341);
  EXPECT_EQ(q->Customer->maxLength(), 1024);
}

// A quote of a thousand lines with the longest notes allowed costs the
// window far less than 50 MB more than an empty one (resident memory; not measured under the sanitizers,
// whose shadow memory would be counted with it).
TEST_F(QuoteTest, AThousandLinesStayUnderFiftyMegabytes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "resident memory includes the sanitizer's own";
#endif
  auto resident_kib = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0L;
  };
  TpricoraForm& w = StartWithPrices();
  QuoteWindow* q = w.QuoteForm;
  q->show();
  ShowPage(w, 4);
  w.AddToQuote();
  Quote big = q->CurrentQuote();
  big.lines.resize(1000, big.lines[0]);
  big.header.notes = std::string(kNotesLimit, 'n');
  ASSERT_NE(q->Store(), nullptr);
  ASSERT_EQ(q->Store()->Save(big), std::nullopt);
  dialogs.answer_ok = true;  // the line added here is left
  ASSERT_TRUE(q->NewQuoteCommand());
  QCoreApplication::processEvents();
  const long before = resident_kib();
  QElapsedTimer opening;
  opening.start();
  ASSERT_TRUE(q->OpenQuote(big.header.id));
  QCoreApplication::processEvents();
  const qint64 ms = opening.elapsed();
  ASSERT_EQ(q->Lines->rowCount(), 1000);
  const long added = resident_kib() - before;
  // Said, not judged: the time is the machine's.
  std::cout << "1,000 lines and 64 KB of notes: opened in " << ms << " ms, " << added / 1024
            << " MB more\n";
  EXPECT_LT(added, 50 * 1024);
}

}  // namespace
}  // namespace pricora::testing
