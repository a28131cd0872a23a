// Who a quote is for, in the Quote window: details, kept customers and the
// completer, the reverse-charge question, and a line's own options.
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "quote_fixture.h"

namespace pricora::testing {
namespace {

using QuoteCustomerTest = QuoteTest;

TEST_F(QuoteCustomerTest, DetailsAreCheckedKeptAndCompleted) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  QTest::keyClicks(q->Customer, "Nordwind AG");
  EXPECT_TRUE(q->KeepCustomerButton->isVisibleTo(q));

  // A VAT ID of the wrong form is said and asked again; the second is kept.
  dialogs.form_answers = {QStringList{"Mia Roth", "Hafenstr. 4\n20457 Hamburg", "Germany",
                                      "FR12345678901", "mia@nordwind.example"},
                          QStringList{"Mia Roth", "Hafenstr. 4\n20457 Hamburg", "Germany",
                                      "de 123 456 789", "mia@nordwind.example"}};
  ASSERT_TRUE(q->EditCustomerDetails());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].toStdString().find("starts with DE"), std::string::npos);
  const QuoteHeader& h = q->CurrentQuote().header;
  EXPECT_EQ(h.customer_details.vat_id, "DE123456789");
  EXPECT_EQ(h.vat_country, "Germany");  // the customer's country is where VAT is charged
  EXPECT_EQ(q->CustomerSummary->text().toStdString(),
            "Mia Roth · Hafenstr. 4 20457 Hamburg · Germany · DE123456789 · mia@nordwind.example");

  q->KeepCustomerButton->click();
  EXPECT_FALSE(q->KeepCustomerButton->isVisibleTo(q));
  std::vector<Customer> kept;
  ASSERT_EQ(q->Store()->ListCustomers(kept), std::nullopt);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].details.contact, "Mia Roth");
  EXPECT_EQ(q->CurrentQuote().header.customer_id, kept[0].id);
  ASSERT_TRUE(q->SaveQuote());

  // A new quote: choosing the kept customer fills in the rest.
  ASSERT_TRUE(q->NewQuoteCommand());
  q->VatCountry->setCurrentText("Greece");
  emit q->Customer->completer()->activated("Nordwind AG");
  EXPECT_EQ(q->CurrentQuote().header.customer, "Nordwind AG");
  EXPECT_EQ(q->CurrentQuote().header.customer_id, kept[0].id);
  EXPECT_EQ(q->CurrentQuote().header.customer_details, kept[0].details);
  EXPECT_EQ(q->VatCountry->currentText().toStdString(), "Germany");
}

TEST_F(QuoteCustomerTest, AReverseChargeWithoutTheCustomersVatIdAsksFirst) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  q->VatMode->setCurrentIndex(static_cast<int>(VatTreatment::kReverseCharge));
  dialogs.choice_answer = "Cancel";
  EXPECT_FALSE(q->SaveQuote());
  ASSERT_EQ(dialogs.choice_questions.size(), 1u);
  EXPECT_NE(dialogs.choice_questions[0].text.toStdString().find("customer's VAT ID"),
            std::string::npos);
  EXPECT_EQ(q->CurrentQuote().header.id, 0);
  dialogs.choice_answer = "Go on without it";
  EXPECT_TRUE(q->SaveQuote());
  // With the VAT ID there is nothing to ask.
  dialogs.form_answers = {QStringList{"", "", "Germany", "DE123456789", ""}};
  ASSERT_TRUE(q->EditCustomerDetails());
  EXPECT_TRUE(q->SaveQuote());
  EXPECT_EQ(dialogs.choice_questions.size(), 2u);
}

TEST_F(QuoteCustomerTest, ALineTakesItsOwnWordsADiscountAndCanBeAnOption) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  const QuoteTotals before = ComputeTotals(q->CurrentQuote());
  const LineFigures first = before.lines[0];
  dialogs.form_answers = {QStringList{"Managed web hosting", "10", "Yes: the customer may add it"}};
  ASSERT_TRUE(q->EditLineOptions(0));
  const QuoteLine& line = q->CurrentQuote().lines[0];
  EXPECT_EQ(line.wording, "Managed web hosting");
  EXPECT_EQ(line.discount_percent, 10);
  EXPECT_TRUE(line.optional);
  EXPECT_EQ(Row(q->Lines, 0)[QuoteWindow::kDescriptionCol],
            "Managed web hosting  [10% off]  [optional]");
  const QuoteTotals after = ComputeTotals(q->CurrentQuote());
  // An option is in no total; the others are as they were.
  EXPECT_EQ(after.net[kMonthly], before.net[kMonthly] - first.sell[kMonthly]);
  EXPECT_EQ(after.lines[0].unit_sell[kMonthly],
            std::llround(first.unit_sell[kMonthly] * 0.9));

  // A discount out of range changes nothing.
  dialogs.form_answers = {QStringList{"Managed web hosting", "120", "No"}};
  EXPECT_FALSE(q->EditLineOptions(0));
  EXPECT_EQ(q->CurrentQuote().lines[0].discount_percent, 10);
}

}  // namespace
}  // namespace pricora::testing
