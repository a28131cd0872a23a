// The Quote window on a sales team's shared store: a PostgreSQL server of the
// test's own, which two windows with different people's names use at once.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTableWidget>

#include <QTimer>
#include <libpq-fe.h>

#include "quote_fixture.h"
#include "store/pgstore.h"
#include "support/pg_server.h"
#include "widgets/workprogress.h"
#include "windows/waitingstore.h"

namespace pricora::testing {
namespace {

class QuoteTeamTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    std::string error;
    server_ = test::PgServer::Start(&error);
    ASSERT_TRUE(server_) << error;
  }
  std::unique_ptr<QuoteWindow> Window(TpricoraForm& w, const std::string& name) {
    QuoteContext context;
    context.dialogs = &dialogs;
    context.database_path = [this] { return (DataDir() / "quotes.sqlite").string(); };
    context.store_setting = [this] { return server_->Uri(); };
    context.price_lists = [&w] { return w.CurrentPriceLists(); };
    context.vat = [&w] { return w.SelectedVat(); };
    context.user_name = [name] { return name; };
    return std::make_unique<QuoteWindow>(std::move(context));
  }
  // Anna's main window with lines, its quote saved on the server (the
  // Settings window's choice reaches the Quote window at once); its key.
  int64_t SavedByAnna(TpricoraForm& w) {
    w.SetUserName("Anna");
    w.SetQuoteStore(server_->Uri());
    EXPECT_TRUE(w.QuoteForm->SaveQuote());
    return w.QuoteForm->CurrentQuote().header.id;
  }
  std::unique_ptr<test::PgServer> server_;
};

TEST_F(QuoteTeamTest, TwoPeopleOnOneSharedQuoteNeverLoseASave) {
  TpricoraForm& w = StartWithLines();
  const int64_t id = SavedByAnna(w);
  QuoteWindow* mine = w.QuoteForm;
  const std::string number = mine->CurrentQuote().header.number;
  QuoteStore::Opened shared = PgQuoteStore::Open(server_->Uri());
  ASSERT_TRUE(shared.store) << shared.error;
  ASSERT_TRUE(shared.store->Load(id).quote);
  EXPECT_EQ(shared.store->Load(id).quote->header.saved_by, "Anna");

  std::unique_ptr<QuoteWindow> theirs = Window(w, "Ben");
  ASSERT_TRUE(theirs->OpenQuote(id));
  mine->Lines->item(0, QuoteWindow::kQuantityCol)->setText("5");
  ASSERT_TRUE(mine->SaveQuote());

  // Ben's save over Anna's is refused with the question; "Open theirs" shows
  // her lines.
  QTest::keyClicks(theirs->Customer, "Borealis");
  dialogs.choice_answer = "Open theirs";
  EXPECT_FALSE(theirs->SaveQuote());
  ASSERT_EQ(dialogs.choice_questions.size(), 1u);
  EXPECT_NE(dialogs.choice_questions[0].text.toStdString().find("Quote " + number +
                                                                " was saved by Anna at "),
            std::string::npos);
  EXPECT_EQ(dialogs.choice_questions[0].buttons,
            (QStringList{"Open theirs", "Save mine as a copy", "Cancel"}));
  EXPECT_EQ(theirs->CurrentQuote().lines[0].quantity, 5);
  EXPECT_EQ(theirs->CurrentQuote().header.customer, "");
  EXPECT_FALSE(theirs->Modified());
  EXPECT_EQ(shared.store->Load(id).quote->header.version, 2);

  // Back to this computer: the server's quote is not this store's, and the
  // window starts afresh.
  w.SetQuoteStore("");
  EXPECT_EQ(mine->CurrentQuote().header.id, 0);
}

// Someone else's save reaches an open window by itself: a quote without
// changes shows their version, one with changes offers it.
TEST_F(QuoteTeamTest, OtherPeoplesSavesShowWithoutAskingTheServer) {
  TpricoraForm& w = StartWithLines();
  const int64_t id = SavedByAnna(w);
  QuoteWindow* mine = w.QuoteForm;
  std::unique_ptr<QuoteWindow> theirs = Window(w, "Ben");
  theirs->show();
  ASSERT_TRUE(theirs->OpenQuote(id));

  mine->Lines->item(0, QuoteWindow::kQuantityCol)->setText("3");
  ASSERT_TRUE(mine->SaveQuote());
  EXPECT_TRUE(QTest::qWaitFor([&] { return theirs->CurrentQuote().lines[0].quantity == 3; }, 5000));
  EXPECT_TRUE(theirs->OtherSave->isVisibleTo(theirs.get()));
  EXPECT_FALSE(theirs->OpenTheirsButton->isVisibleTo(theirs.get()));

  QTest::keyClicks(theirs->Customer, "Borealis");
  mine->Lines->item(0, QuoteWindow::kQuantityCol)->setText("8");
  ASSERT_TRUE(mine->SaveQuote());
  ASSERT_TRUE(QTest::qWaitFor([&] { return theirs->OpenTheirsButton->isVisibleTo(theirs.get()); },
                              5000));
  EXPECT_TRUE(theirs->OtherSave->text().contains("was saved by Anna at"));
  EXPECT_EQ(theirs->CurrentQuote().header.customer, "Borealis");  // nothing of Ben's is lost unasked
  theirs->OpenTheirsButton->click();
  EXPECT_EQ(theirs->CurrentQuote().lines[0].quantity, 8);
  EXPECT_EQ(theirs->CurrentQuote().header.customer, "");
  EXPECT_FALSE(theirs->Modified());
}

// A save that waits for the server (another connection holds the quote's row)
// leaves the window's event loop running, shows the progress window, and its
// Cancel stops the statement: nothing is saved and the quote stays open.
TEST_F(QuoteTeamTest, ASaveThatWaitsCanBeCancelledAndSavesNothing) {
  TpricoraForm& w = StartWithLines();
  const int64_t id = SavedByAnna(w);
  QuoteWindow* mine = w.QuoteForm;

  PGconn* other = PQconnectdb(server_->Uri().c_str());
  ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
  PQclear(PQexec(other, "BEGIN"));
  PGresult* locked = PQexec(
      other, ("SELECT 1 FROM quotes WHERE id = " + std::to_string(id) + " FOR UPDATE").c_str());
  ASSERT_EQ(PQresultStatus(locked), PGRES_TUPLES_OK) << PQerrorMessage(other);
  PQclear(locked);

  mine->Lines->item(0, QuoteWindow::kQuantityCol)->setText("7");
  bool progress_seen = false;
  QTimer::singleShot(kStoreProgressDelayMs + 400, mine, [&] {
    auto* progress = mine->findChild<WorkProgressDialog*>();
    progress_seen = progress != nullptr && progress->isVisible();
    if (progress != nullptr) QTest::keyClick(progress, Qt::Key_Escape);
  });
  dialogs.messages.clear();
  EXPECT_FALSE(mine->SaveQuote());
  EXPECT_TRUE(progress_seen);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].contains("you stopped it before the server answered. Nothing "
                                           "was saved"))
      << dialogs.messages[0].toStdString();
  EXPECT_TRUE(mine->Modified());
  PQclear(PQexec(other, "ROLLBACK"));
  PQfinish(other);

  QuoteStore::Opened shared = PgQuoteStore::Open(server_->Uri());
  ASSERT_TRUE(shared.store) << shared.error;
  EXPECT_EQ(shared.store->Load(id).quote->header.version, 1);
  ASSERT_TRUE(mine->SaveQuote());  // the next action works again
  EXPECT_EQ(shared.store->Load(id).quote->lines[0].quantity, 7);
}

}  // namespace
}  // namespace pricora::testing
