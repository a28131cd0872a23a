// The Quote window follows a quote's life: marked sent from the question
// after its sheet, kept as sent, revised, accepted and declined.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDateEdit>

#include "quote_fixture.h"
#include "quotes/dates.h"
#include "support/files.h"

namespace pricora::testing {
namespace {

class QuoteLifeWindowTest : public QuoteTest {
 protected:
  static std::vector<std::string> HistoryLines(QuoteWindow* q) {
    std::vector<std::string> lines;
    for (int i = 0; i < q->History->count(); ++i) {
      lines.push_back(q->History->item(i)->text().toStdString());
    }
    return lines;
  }
};

TEST_F(QuoteLifeWindowTest, TheSheetAsksToMarkSentThenTheQuoteStaysAsSentUntilRevised) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  SetCompany(q);
  ASSERT_TRUE(q->SaveQuote());
  const Quote draft = q->CurrentQuote();
  EXPECT_EQ(q->StatusLabel->text().toStdString(), "Draft");
  EXPECT_TRUE(q->MarkSentButton->isEnabled());
  EXPECT_FALSE(q->ReviseButton->isEnabled());

  // The customer's sheet of a saved draft asks; the answer marks it.
  dialogs.save_as = QString::fromStdString((root_ / "sheet.pdf").string());
  dialogs.choice_answer = "Mark as Sent";
  ASSERT_TRUE(q->SavePdf(false));
  ASSERT_EQ(dialogs.choice_questions.size(), 1u);
  EXPECT_EQ(dialogs.choice_questions[0].text.toStdString(),
            "Mark " + draft.header.number + " as sent?");
  const Quote sent = q->CurrentQuote();
  EXPECT_EQ(sent.header.status, QuoteStatus::kSent);
  EXPECT_EQ(sent.lines, draft.lines);
  EXPECT_EQ(q->StatusLabel->text().toStdString(), "Sent");
  ASSERT_EQ(q->History->count(), 1);
  EXPECT_EQ(HistoryLines(q)[0].rfind("Sent — marked", 0), 0u) << HistoryLines(q)[0];
  // The internal sheet asks nothing.
  dialogs.save_as = QString::fromStdString((root_ / "internal.pdf").string());
  ASSERT_TRUE(q->SavePdf(true));
  EXPECT_EQ(dialogs.choice_questions.size(), 1u);

  // Read only now: nothing of it can be edited or saved over.
  EXPECT_TRUE(q->Customer->isReadOnly());
  EXPECT_TRUE(q->Notes->isReadOnly());
  EXPECT_FALSE(q->Date->isEnabled());
  EXPECT_FALSE(q->SaveButton->isEnabled());
  EXPECT_FALSE(q->RemoveButton->isEnabled());
  EXPECT_FALSE(q->MarkSentButton->isEnabled());
  q->RemoveLine(0);
  EXPECT_EQ(q->CurrentQuote(), sent);
  EXPECT_FALSE(q->SaveQuote());
  EXPECT_NE(dialogs.messages.back().toStdString().find("Revise it to make a change"),
            std::string::npos);

  // A revision: the next number, a draft again; the sent one stays as it was.
  ASSERT_TRUE(q->ReviseButton->isEnabled());
  ASSERT_TRUE(q->Revise());
  const Quote revision = q->CurrentQuote();
  EXPECT_EQ(revision.header.number, draft.header.number + "-2");
  EXPECT_EQ(revision.header.status, QuoteStatus::kDraft);
  EXPECT_FALSE(q->Customer->isReadOnly());
  EXPECT_TRUE(q->SaveButton->isEnabled());
  EXPECT_EQ(*q->Store()->Load(sent.header.id).quote, sent);

  // Accepted, with who and the day asked.
  dialogs.form_answers = {QStringList{"Jonas Berg", "2026-12-18"}};
  ASSERT_TRUE(q->MarkAccepted());
  ASSERT_EQ(dialogs.form_questions.size(), 1u);
  EXPECT_EQ(dialogs.form_questions[0].fields.size(), 2u);
  EXPECT_EQ(q->CurrentQuote().header.status, QuoteStatus::kAccepted);
  EXPECT_EQ(q->CurrentQuote().header.history.back().accepted_by, "Jonas Berg");
  EXPECT_EQ(HistoryLines(q)[0].rfind("Accepted by Jonas Berg on 2026-12-18", 0), 0u);
  EXPECT_FALSE(q->MarkDeclinedButton->isEnabled());
  // The first revision, sent before, is superseded by the accepted one.
  EXPECT_TRUE(q->Store()->Load(sent.header.id).quote->header.superseded);
}

TEST_F(QuoteLifeWindowTest, AnExpiredQuoteIsAcceptedOnlyAfterTheQuestionAndADeclineKeepsItsReason) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  q->Date->setDate(QDate::currentDate().addDays(-40));
  q->ValidUntil->setDate(QDate::currentDate().addDays(-10));
  ASSERT_TRUE(q->SaveQuote());
  EXPECT_EQ(q->StatusLabel->text().toStdString().rfind("Expired", 0), 0u);

  dialogs.answer_ok = false;
  dialogs.form_answers = {QStringList{"Jonas", TodayIso().c_str()}};
  EXPECT_FALSE(q->MarkAccepted());
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_NE(dialogs.questions[0].toStdString().find("expired on"), std::string::npos);
  EXPECT_TRUE(dialogs.form_questions.empty());  // nothing asked past the refusal
  EXPECT_EQ(q->CurrentQuote().header.status, QuoteStatus::kDraft);
  // Asked and agreed: accepted after all, and accepted it stays.
  dialogs.answer_ok = true;
  ASSERT_TRUE(q->MarkAccepted());
  EXPECT_EQ(q->CurrentQuote().header.status, QuoteStatus::kAccepted);
  EXPECT_EQ(q->StatusLabel->text().toStdString(), "Accepted");

  // A new quote declined: the reasons are offered, the note kept.
  ASSERT_TRUE(q->NewQuoteCommand());
  w.AddToQuote();
  dialogs.form_answers = {QStringList{"Chose another provider", "Went with a local firm"}};
  ASSERT_TRUE(q->MarkDeclined());
  ASSERT_EQ(dialogs.form_questions.size(), 2u);
  EXPECT_EQ(dialogs.form_questions[1].fields[0].choices.size(), 4);
  const QuoteHeader& h = q->CurrentQuote().header;
  EXPECT_EQ(h.status, QuoteStatus::kDeclined);
  EXPECT_EQ(h.history.back().reason, "Chose another provider");
  EXPECT_EQ(h.history.back().note, "Went with a local firm");
  // A declined quote is never sent.
  EXPECT_FALSE(q->MarkSentButton->isEnabled());
  EXPECT_FALSE(q->MarkSent());
  EXPECT_NE(dialogs.messages.back().toStdString().find("it was declined"), std::string::npos)
      << dialogs.messages.back().toStdString();
}

// A sent quote opened after the prices changed is not priced anew: the bar
// says what changed since it was sent, and its button makes a revision at
// today's prices.
TEST_F(QuoteLifeWindowTest, ChangedPricesOfASentQuoteMakeARevision) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  ASSERT_TRUE(q->MarkSent());  // saved first: it was new
  const Quote sent = q->CurrentQuote();
  ASSERT_EQ(sent.header.status, QuoteStatus::kSent);

  WriteData("webnest.csv", "plan,Basic,72,7.5\nplan,Pro,120,\nwebsupport,Gold,24,2\n");
  w.SpkToolbar1->ReloadButton->click();
  ASSERT_TRUE(q->NewQuoteCommand());
  ASSERT_TRUE(q->OpenQuote(sent.header.id));
  EXPECT_EQ(q->CurrentQuote(), sent);
  EXPECT_EQ(q->PricesBarText->text().toStdString().rfind(
                "Prices changed since this quote was sent: 1 line", 0),
            0u)
      << q->PricesBarText->text().toStdString();
  EXPECT_EQ(q->UpdatePricesButton->text().toStdString(), "Make a revision at today's prices");

  q->UpdatePricesButton->click();
  const Quote revision = q->CurrentQuote();
  EXPECT_EQ(revision.header.number, sent.header.number + "-2");
  EXPECT_EQ(revision.lines[0].cost[kMonthly], 7.5);
  EXPECT_EQ(revision.header.status, QuoteStatus::kDraft);
  EXPECT_EQ(*q->Store()->Load(sent.header.id).quote, sent);
  // The Open dialog's idea of the newest: the revision, the sent one under it.
  std::vector<QuoteSummary> earlier;
  ASSERT_EQ(q->Store()->ListRevisions(sent.header.number, earlier), std::nullopt);
  ASSERT_EQ(earlier.size(), 1u);
  EXPECT_EQ(earlier[0].id, sent.header.id);
}

}  // namespace
}  // namespace pricora::testing
