// Quotes in their life as the reseller finds them: the Open dialog's status
// filter, Status column and earlier revisions, and the Dashboard's pipeline,
// whose figures open the dialog on the quotes behind them.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "pages/dashboardpage.h"
#include "quotes/dates.h"
#include "store/sqlitestore.h"
#include "store/storelocation.h"
#include "support/quote_fixtures.h"
#include "windows/quoteopendialog.h"
#include "windows/quoteopenmodel.h"
#include "windows/quotewindow.h"

namespace pricora::testing {
namespace {

// Counts from today, so the expectations hold on whatever day the tests run; a negative count
// gives a past day, as Day(-5) for a quote that has lapsed.
std::string Day(int days_from_today) { return AddDays(TodayIso(), days_from_today).value(); }

// Fills the SQLite database in the window's data folder through a connection of its own, then lets
// the Open dialog and the Dashboard read the same file. FillStore sets up the quotes whose counts
// and sums the tests expect, so a change to one of its customers, amounts or days moves the
// expected figures of several tests.
class QuotePipelineTest : public ExportTest {
 protected:
  std::string DatabasePath() const { return QuotesDatabasePath(DataDir().string() + "/"); }

  // Opened on first use, not in SetUp: a test can then start the main window before the fixture
  // has touched the database, which the test of the missing database relies on.
  QuoteStore& Store() {
    if (!store_) {
      std::filesystem::create_directories(DataDir());
      QuoteStore::Opened opened = SqliteQuoteStore::Open(DatabasePath(), false);
      EXPECT_TRUE(opened.store) << opened.error;
      store_ = std::move(opened.store);
    }
    return *store_;
  }

  // A quote of one Webnest line at `monthly` a month (twelve times that a
  // year) and no markup, so that its net amounts are the cost's.
  Quote Saved(const std::string& customer, double monthly, int valid_days,
              const std::string& currency = "EUR") {
    Quote quote = test_quotes::Sample(customer, TodayIso(), 0);
    quote.header.valid_until = Day(valid_days);
    // An expired quote's date is its last day: a quote never ends before it begins.
    if (valid_days < 0) quote.header.date = quote.header.valid_until;
    // The 1 leaves the amounts as they are: Swiss AG's cost of 100 is shown as CHF 100.00 a month.
    if (currency != "EUR") quote.header.currency = {currency, 1, TodayIso()};
    QuoteLine line;
    line.source.service = Service::kWebnest;
    line.source.plan = "Pro";
    line.cost = {monthly, 12 * monthly, 0};
    line.description = SourceDescription(line.source);
    quote.lines.push_back(line);
    // Saving sets the quote's id, so it has to come before the return: the callers mark, revise
    // and look up the quote by what they get back.
    EXPECT_EQ(test_quotes::Said(Store().Save(quote)), "");
    return quote;
  }
  // Fills in a reason for a decline only, so a caller gives just the status and, where the day
  // matters, the day.
  void Mark(Quote& quote, QuoteStatus status, const std::string& on = "") {
    StatusChange change;
    change.status = status;
    change.on = on;
    if (status == QuoteStatus::kDeclined) change.reason = "Price";
    EXPECT_EQ(test_quotes::Said(Store().MarkStatus(quote, change)), "");
  }

  // One quote of every kind the filters tell apart, and one revised: its
  // first revision sent, its second sent after it.
  void FillStore() {
    Saved("Draft Ltd", 100, 20);
    // Three days ahead is inside the Dashboard's 7 days, while the other open quotes end in 20;
    // this is the one quote the expiring filter finds.
    Quote sent = Saved("Sent Ltd", 50, 3);
    Mark(sent, QuoteStatus::kSent);
    // Never marked at all: it is listed as Expired by its date alone, and it counts against the
    // win rate.
    Saved("Lapsed Ltd", 10, -5);
    Quote won = Saved("Won Ltd", 200, 20);
    Mark(won, QuoteStatus::kSent);
    Mark(won, QuoteStatus::kAccepted, Day(-2));
    Quote lost = Saved("Lost Ltd", 30, 20);
    Mark(lost, QuoteStatus::kSent);
    Mark(lost, QuoteStatus::kDeclined);
    // A second currency, to show that the sums are kept apart: its 100 is not added to the EUR
    // amounts.
    Saved("Swiss AG", 100, 20, "CHF");
    first_revision_ = Saved("Revised Ltd", 40, 20);
    Mark(first_revision_, QuoteStatus::kSent);
    Quote second = MakeRevision(first_revision_, TodayIso());
    // The revision gets amounts other than the first one's 40 a month, so a test can tell by 45.00
    // or 40.00 EUR which of the two a row shows.
    second.lines[0].cost = {45, 540, 0};
    ASSERT_EQ(test_quotes::Said(Store().Save(second)), "");
    Mark(second, QuoteStatus::kSent);
    // Copied only after the save and the mark, so that it carries the id by which the tests find
    // its row.
    second_revision_ = second;
  }

  // The dialog calls this on its worker, so the path is captured by value and nothing of the
  // fixture is used there. A default StoreLocation means the SQLite file at that path.
  QuoteOpenDialog::StoreOpener Opener() const {
    return [path = DatabasePath()] { return OpenQuoteStore(StoreLocation{}, path, true); };
  }

  // What column `column` shows of each quote listed, by customer.
  static std::map<std::string, std::string> Column(const QuoteOpenDialog& dialog, int column) {
    // Keyed by customer, so the order of the rows does not matter; two rows of one customer would
    // become one entry, so FillStore gives each quote a customer of its own, revisions aside.
    std::map<std::string, std::string> cells;
    const QAbstractItemModel* model = dialog.Quotes->model();
    // The empty parent index counts top-level rows only; earlier revisions, which are children of
    // their latest, are left out.
    for (int row = 0; row < model->rowCount({}); ++row) {
      cells[model->index(row, QuoteListModel::kCustomerCol, {}).data().toString().toStdString()] =
          model->index(row, column, {}).data().toString().toStdString();
    }
    return cells;
  }
  // The names come out of a map and so in alphabetical order, not the list's: expected names must
  // be written sorted.
  static std::vector<std::string> Customers(const QuoteOpenDialog& dialog) {
    std::vector<std::string> customers;
    for (const auto& [customer, status] : Column(dialog, QuoteListModel::kStatusCol)) {
      customers.push_back(customer);
    }
    return customers;
  }

  // The main window once the pipeline's first reading has shown.
  TpricoraForm& StartAndRead() {
    TpricoraForm& w = StartWithPrices();
    const QLabel* note = w.DashboardSheet->PipelineNote;
    // The reading is over when the note is hidden, with figures to show, or when it says something
    // else, such as that there are no quotes or that they cannot be read.
    EXPECT_TRUE(WaitUntil([&] {
      return !note->isVisibleTo(w.DashboardSheet) || !note->text().startsWith("Reading");
    }));
    return w;
  }
  // A hidden button gives an empty text instead of being left out, so that a figure keeps its
  // index: 0 open, 1 expiring, 2 accepted, 3 win rate.
  static QStringList Figures(const DashboardPage& page) {
    QStringList texts;
    for (const QPushButton* button : page.PipelineButtons) {
      texts << (button->isVisibleTo(&page) ? button->text() : QString());
    }
    return texts;
  }

  std::unique_ptr<QuoteStore> store_;
  // Not touched when the second revision is sent, so its status here stays behind the store's; use
  // it for the id and the number.
  Quote first_revision_;
  Quote second_revision_;
};

TEST_F(QuotePipelineTest, TheFilterKeepsTheQuotesOfItsStatusAndTheColumnSaysIt) {
  FillStore();
  QuoteOpenDialog dialog(Opener());
  dialog.show();
  dialog.Refill();
  ASSERT_TRUE(dialog.WaitForListing());
  EXPECT_EQ(dialog.Filter(), QuoteFilter::kAll);
  const std::map<std::string, std::string> statuses = {
      {"Draft Ltd", "Draft"},      {"Lapsed Ltd", "Expired"}, {"Lost Ltd", "Declined"},
      {"Revised Ltd", "Sent"},     {"Sent Ltd", "Sent"},      {"Swiss AG", "Draft"},
      {"Won Ltd", "Accepted"}};
  EXPECT_EQ(Column(dialog, QuoteListModel::kStatusCol), statuses);
  // The latest revision stands for the quote, with its own amounts.
  EXPECT_EQ(Column(dialog, QuoteListModel::kNumberCol)["Revised Ltd"], second_revision_.header.number);
  EXPECT_EQ(Column(dialog, QuoteListModel::kMonthlyCol)["Revised Ltd"], "45.00 EUR");
  EXPECT_EQ(Column(dialog, QuoteListModel::kValidUntilCol)["Sent Ltd"], Day(3));

  // Lapsed Ltd is a draft but past its date, so it is under Expired and not under Open. The names
  // are sorted, as Customers gives them.
  const struct {
    QuoteFilter filter;
    std::vector<std::string> customers;
    const char* status;
  } cases[] = {
      {QuoteFilter::kOpen, {"Draft Ltd", "Revised Ltd", "Sent Ltd", "Swiss AG"}, "4 quotes"},
      {QuoteFilter::kSent, {"Revised Ltd", "Sent Ltd"}, "2 quotes"},
      {QuoteFilter::kExpiring, {"Sent Ltd"}, "1 quote"},
      {QuoteFilter::kAccepted, {"Won Ltd"}, "1 quote"},
      {QuoteFilter::kDeclined, {"Lost Ltd"}, "1 quote"},
      {QuoteFilter::kExpired, {"Lapsed Ltd"}, "1 quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FilterName(c.filter));
    // Setting the filter starts a listing by itself, without Refill; the box shows the new filter
    // at once, the rows only after the wait.
    dialog.SetFilter(c.filter);
    EXPECT_EQ(dialog.StatusFilter->currentText(), FilterName(c.filter));
    ASSERT_TRUE(dialog.WaitForListing());
    EXPECT_EQ(Customers(dialog), c.customers);
    EXPECT_EQ(dialog.Status->text().toStdString(), c.status);
  }

  // Chosen in the box as the user does, with a search: both narrow.
  dialog.StatusFilter->setCurrentIndex(dialog.StatusFilter->findText("Open"));
  // Set without waiting for the filter's listing; the rows compared are those of the last one. Of
  // the four open quotes the search drops Swiss AG, and it finds "Ltd" whatever the case.
  dialog.Search->setText("ltd");
  ASSERT_TRUE(dialog.WaitForListing());
  EXPECT_EQ(Customers(dialog), (std::vector<std::string>{"Draft Ltd", "Revised Ltd", "Sent Ltd"}));
  // Won Ltd is in the store but accepted, so the Open filter still hides it: no rows means that
  // the search did not replace the filter.
  dialog.Search->setText("Won");
  ASSERT_TRUE(dialog.WaitForListing());
  EXPECT_EQ(dialog.RowCount(), 0);
  EXPECT_EQ(dialog.Status->text(), "No quote matches the search");
}

TEST_F(QuotePipelineTest, EarlierRevisionsShowUnderTheLatestAndOpen) {
  FillStore();
  QuoteOpenDialog dialog(Opener());
  QSignalSpy chosen(&dialog, &QuoteOpenDialog::QuoteChosen);
  dialog.show();
  dialog.Refill();
  ASSERT_TRUE(dialog.WaitForListing());
  const QAbstractItemModel* model = dialog.Quotes->model();
  int revised = -1;
  for (int row = 0; row < dialog.RowCount(); ++row) {
    const QModelIndex index = model->index(row, 0, {});
    if (dialog.IdAt(row) == second_revision_.header.id) revised = row;
    // Only a quote with earlier revisions can be expanded.
    EXPECT_EQ(model->hasChildren(index), dialog.IdAt(row) == second_revision_.header.id)
        << model->index(row, QuoteListModel::kCustomerCol, {}).data().toString().toStdString();
  }
  ASSERT_GE(revised, 0);
  const QModelIndex latest = model->index(revised, 0, {});
  EXPECT_EQ(model->rowCount(latest), 0);  // read when first expanded

  // The model already says that this row has children while it counts none; expanding it sends the
  // worker to read them, hence the second wait.
  dialog.Quotes->expand(latest);
  ASSERT_TRUE(dialog.Listing());
  ASSERT_TRUE(dialog.WaitForListing());
  ASSERT_EQ(model->rowCount(latest), 1);
  // A plain index holds only while the model keeps its rows; collapsing and expanding below change
  // the view alone, so it can still be chosen afterwards.
  const QModelIndex earlier = model->index(0, QuoteListModel::kNumberCol, latest);
  EXPECT_EQ(earlier.data().toString().toStdString(), first_revision_.header.number);
  EXPECT_EQ(model->index(0, QuoteListModel::kStatusCol, latest).data().toString(), "Superseded");
  EXPECT_EQ(model->index(0, QuoteListModel::kMonthlyCol, latest).data().toString(), "40.00 EUR");
  // Expanding it again reads nothing more.
  dialog.Quotes->collapse(latest);
  dialog.Quotes->expand(latest);
  EXPECT_FALSE(dialog.Listing());

  // Chosen with the keyboard like any quote: the earlier revision opens.
  dialog.Quotes->setCurrentIndex(earlier);
  dialog.OpenButton->click();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][0].value<int64_t>(), first_revision_.header.id);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(QuotePipelineTest, TheDashboardShowsThePipelineAndEachFigureOpensItsQuotes) {
  FillStore();
  TpricoraForm& w = StartAndRead();
  DashboardPage& page = *w.DashboardSheet;
  // Open is 100 + 50 + 45 = 195 EUR a month, 2340 a year: the revised quote counts once, with its
  // latest amounts and not the 40 of its first revision. One won of three is 33 %.
  EXPECT_EQ(Figures(page),
            QStringList({"Open quotes: 4\nCHF 100.00 a month \u00b7 1200.00 a year\n"
                         "EUR 195.00 a month \u00b7 2340.00 a year",
                         "Expiring within 7 days: 1",
                         "Accepted in the last 30 days: 1\nEUR 200.00 a month \u00b7 2400.00 a year",
                         // Won, lost, and the draft that lapsed.
                         "Win rate (90 days): 33 % (1 of 3)"}));
  EXPECT_FALSE(page.PipelineNote->isVisibleTo(&page));

  // The win rate belongs to no single status, so its button opens the dialog unfiltered: seven
  // rows for eight saved quotes, as the two revisions share one.
  const struct {
    int button;
    QuoteFilter filter;
    int rows;
  } cases[] = {{0, QuoteFilter::kOpen, 4},
               {1, QuoteFilter::kExpiring, 1},
               {2, QuoteFilter::kAccepted, 1},
               {3, QuoteFilter::kAll, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(page.PipelineButtons[c.button]->objectName().toStdString());
    page.PipelineButtons[c.button]->click();
    QuoteWindow* q = w.QuoteForm;
    EXPECT_TRUE(q->isVisible());
    // Looked up after the click, as a child of the Quote window, since the click is what brings
    // the dialog up.
    QuoteOpenDialog* open = q->findChild<QuoteOpenDialog*>();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isVisible());
    ASSERT_TRUE(open->WaitForListing());
    EXPECT_EQ(open->Filter(), c.filter);
    EXPECT_EQ(open->RowCount(), c.rows);
    open->reject();
  }
}

TEST_F(QuotePipelineTest, NoDatabaseIsNoQuotesYetAndADamagedOneIsSaid) {
  TpricoraForm& w = StartAndRead();
  DashboardPage& page = *w.DashboardSheet;
  EXPECT_TRUE(page.PipelineNote->text().startsWith("No quotes yet")) << page.PipelineNote->text().toStdString();
  EXPECT_EQ(Figures(page), QStringList({"", "", "", ""}));
  // Looking made no database.
  EXPECT_FALSE(std::filesystem::exists(DatabasePath()));

  // The temporary stream is closed at the end of this statement, so the whole 4096 bytes are on
  // disk before the Dashboard reads them.
  std::ofstream(DatabasePath(), std::ios::binary) << std::string(4096, 'x');
  // The Dashboard is page 0 and reads again when it is shown, so the test leaves it and comes
  // back.
  ShowPage(w, 1);
  ShowPage(w, 0);
  ASSERT_TRUE(WaitUntil([&] { return page.PipelineNote->text().startsWith("Cannot read the quotes"); }));
  EXPECT_TRUE(page.PipelineNote->text().contains(QString::fromStdString(DatabasePath())))
      << page.PipelineNote->text().toStdString();
  // The same size as written: the failed reading has not replaced the file with a new database.
  EXPECT_EQ(std::filesystem::file_size(DatabasePath()), 4096u);
}

// The Quote window's own saves and those of other programs (seen when the
// Dashboard shows again) move the figures.
TEST_F(QuotePipelineTest, TheFiguresFollowSavesOfTheQuoteWindowAndOthers) {
  TpricoraForm& w = StartAndRead();
  DashboardPage& page = *w.DashboardSheet;
  QuoteWindow* q = w.QuoteForm;
  q->Customer->setText("Acme");
  ASSERT_TRUE(q->SaveQuote());
  // Only the first line is compared; the amounts below it depend on what the window's new quote
  // holds.
  ASSERT_TRUE(WaitUntil([&] { return Figures(page)[0].section('\n', 0, 0) == "Open quotes: 1"; }))
      << page.PipelineNote->text().toStdString();

  // Saved through the fixture's own connection, as another program would. Two days ahead puts it
  // among the expiring quotes as well as the open ones, so Open goes from 1 to 2.
  Quote other = Saved("Elsewhere Ltd", 10, 2);
  Mark(other, QuoteStatus::kSent);
  ShowPage(w, 2);
  ShowPage(w, 0);
  ASSERT_TRUE(WaitUntil([&] { return Figures(page)[1] == "Expiring within 7 days: 1"; }));
  EXPECT_EQ(Figures(page)[0].section('\n', 0, 0), "Open quotes: 2");
  // Nothing is won, lost or lapsed yet, so there is nothing to divide by and a dash stands for the
  // percentage.
  EXPECT_EQ(Figures(page)[3], "Win rate (90 days): \u2014");
}

// Pictures of the Dashboard with its pipeline and of the Open dialog, at
// 1024 x 768 and in a dark palette, when PRICORA_SCREENSHOT_DIR names a
// folder; skipped otherwise.
TEST_F(QuotePipelineTest, PipelineSavesPictures) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  const QString dir = out;
  TpricoraForm& w = StartAndRead();
  w.resize(1024, 768);
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(dir + "/pipeline-dashboard-empty.png"));
  // Filled only now, after the picture of the empty Dashboard has been taken.
  FillStore();
  ShowPage(w, 1);
  ShowPage(w, 0);
  ASSERT_TRUE(WaitUntil([&] { return w.DashboardSheet->PipelineButtons[0]->isVisibleTo(&w); }));
  // Run once for each palette, so it closes the dialog and hides the Quote window at its end. A
  // failed ASSERT in it leaves the lambda only, and the palette is still put back below.
  auto pictures = [&](const QString& suffix) {
    w.resize(1024, 768);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + "/pipeline-dashboard" + suffix + ".png"));
    w.DashboardSheet->PipelineButtons[3]->click();
    QuoteOpenDialog* open = w.QuoteForm->findChild<QuoteOpenDialog*>();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->WaitForListing());
    for (int row = 0; row < open->RowCount(); ++row) {
      if (open->IdAt(row) == second_revision_.header.id) {
        open->Quotes->expand(open->Quotes->model()->index(row, 0, {}));
      }
    }
    // Expanding the revised quote started another listing; without this wait the picture could
    // miss the earlier revision.
    ASSERT_TRUE(open->WaitForListing());
    QApplication::processEvents();
    EXPECT_TRUE(open->grab().save(dir + "/pipeline-open" + suffix + ".png"));
    open->reject();
    w.QuoteForm->hide();
  };
  pictures("");

  QPalette dark;
  dark.setColor(QPalette::Window, QColor(45, 45, 48));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(60, 60, 64));
  dark.setColor(QPalette::ButtonText, Qt::white);
  // The palette belongs to the whole application, which later tests in the same process share, so
  // the old one is kept and restored.
  const QPalette before = QApplication::palette();
  QApplication::setPalette(dark);
  pictures("-dark");
  QApplication::setPalette(before);
}

}  // namespace
}  // namespace pricora::testing
