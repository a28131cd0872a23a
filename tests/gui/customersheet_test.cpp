// The customer's sheet as a PDF: headed by the reseller's company, the
// customer's details, both ways of billing, a footer on every page, the
// document's title and author; none before the company has a name.
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <sstream>

#include "quote_fixture.h"
#include "store/sqlitestore.h"
#include "windows/quotewindow.h"

namespace pricora::testing {
namespace {

namespace fs = std::filesystem;

// Our own logo for the pictures: a rack of three servers on a rounded tile.
const char kLogo[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\" width=\"64\" height=\"64\">"
    "<rect width=\"64\" height=\"64\" rx=\"12\" fill=\"#1f6f8b\"/>"
    "<rect x=\"14\" y=\"14\" width=\"36\" height=\"9\" rx=\"3\" fill=\"#ffffff\"/>"
    "<rect x=\"14\" y=\"27\" width=\"36\" height=\"9\" rx=\"3\" fill=\"#ffffff\"/>"
    "<rect x=\"14\" y=\"40\" width=\"36\" height=\"9\" rx=\"3\" fill=\"#f2c14e\"/>"
    "<circle cx=\"44\" cy=\"18.5\" r=\"2\" fill=\"#1f6f8b\"/>"
    "<circle cx=\"44\" cy=\"31.5\" r=\"2\" fill=\"#1f6f8b\"/></svg>";

class CustomerSheetTest : public QuoteTest {
 protected:
  // Changes the saved quote the window shows as another window would, and
  // opens it again: the customer's details and a line's options without the
  // dialogs that edit them.
  void Amend(QuoteWindow* q, const std::function<void(Quote&)>& change) {
    QuoteStore::Opened store = SqliteQuoteStore::Open((DataDir() / "quotes.sqlite").string());
    ASSERT_TRUE(store.store) << store.error;
    LoadedQuote loaded = store.store->Load(q->CurrentQuote().header.id);
    ASSERT_TRUE(loaded.quote);
    change(*loaded.quote);
    ASSERT_EQ(store.store->Save(*loaded.quote), std::nullopt);
    ASSERT_TRUE(q->OpenQuote(loaded.quote->header.id));
  }

  // A saved quote for Acme Ltd with its details, from the four pages' lines.
  QuoteWindow* SavedQuoteForAcme(TpricoraForm& w) {
    QuoteWindow* q = w.QuoteForm;
    QTest::keyClicks(q->Customer, "Acme Ltd");
    EXPECT_TRUE(q->SaveQuote());
    Amend(q, [](Quote& quote) {
      quote.header.customer_details = {"Maria Pappas", "Odos Ermou 12\n10563 Athens", "Greece",
                                       "EL123456789", "maria@acme.example"};
    });
    return q;
  }

  // A field of `pdfinfo`, such as "Title".
  static std::string Info(const fs::path& pdf, const std::string& field) {
    std::istringstream lines(Run("pdfinfo '" + pdf.string() + "' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(field + ":", 0) != 0) continue;
      const size_t value = line.find_first_not_of(' ', field.size() + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
  }
};

TEST_F(CustomerSheetTest, TheSheetNamesBothPartiesAndOffersMonthlyOrYearlyBilling) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  QImage logo(120, 40, QImage::Format_RGB32);
  logo.fill(QColor(31, 111, 139));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(logo.save(&buffer, "PNG"));
  SetCompany(q, png.toStdString());
  SavedQuoteForAcme(w);
  const std::string number = q->CurrentQuote().header.number;
  const fs::path pdf = OutDir() / "customer.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  ASSERT_TRUE(q->SavePdf(false));
  const std::string text = PdfText(pdf);
  for (const char* shown :
       {"Hollen Web GmbH", "20457 Hamburg", "VAT ID DE123456789", "Acme Ltd",
        "Maria Pappas", "Odos Ermou 12", "10563 Athens", "VAT ID EL123456789", "Billed monthly",
        "Billed yearly", "Total with VAT per month", "Total with VAT per year", "One-time",
        "Payment within 14 days", "Accepted for Acme Ltd", "Signature"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  }
  EXPECT_NE(text.find(number + " \u00b7 Page 1 of 1"), std::string::npos) << text;
  for (const char* hidden : {"Cost", "cost", "Profit", "profit", "Markup", "Pricora"}) {
    EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << "\n" << text;
  }
  EXPECT_EQ(Info(pdf, "Title"), "Quote " + number + " \u2013 Acme Ltd");
  EXPECT_EQ(Info(pdf, "Creator"), "Hollen Web GmbH");
  // The logo is in the sheet as the picture it is, 120 x 40.
  EXPECT_NE(Run("pdfimages -list '" + pdf.string() + "' 2>/dev/null").find("   120    40 "),
            std::string::npos);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Until the company has a name the customer's sheet says so, shows the
// company's settings and makes nothing; the internal sheet needs none.
TEST_F(CustomerSheetTest, NoCustomersSheetBeforeTheCompanyHasAName) {
  TpricoraForm& w = StartWithLines();
  int settings_shown = 0;
  QuoteContext context;
  context.dialogs = &dialogs;
  context.database_path = [this] { return (DataDir() / "quotes.sqlite").string(); };
  context.price_lists = [&w] { return w.CurrentPriceLists(); };
  context.vat = [&w] { return w.SelectedVat(); };
  context.open_company_settings = [&settings_shown] { ++settings_shown; };
  QuoteWindow q(std::move(context));
  const fs::path pdf = OutDir() / "customer.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  EXPECT_FALSE(q.SavePdf(false));
  EXPECT_FALSE(q.Print(false));
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(dialogs.save_questions.empty());
  EXPECT_EQ(dialogs.print_questions, 0);
  EXPECT_EQ(settings_shown, 2);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "The customer's sheet is headed with your company: set its name first, under Your "
            "company in Settings.");
  EXPECT_TRUE(q.PdfOf(false).isEmpty());
  EXPECT_FALSE(q.PdfOf(true).isEmpty());

  SetCompany(&q);
  dialogs.choice_answer = "Make the sheet without saving";
  EXPECT_TRUE(q.SavePdf(false));
  EXPECT_NE(PdfText(pdf).find("Hollen Web GmbH"), std::string::npos);
  EXPECT_EQ(settings_shown, 2);
}

// A sheet of many lines runs onto further pages, each with the table's
// titles where it goes on and the footer counting the pages.
TEST_F(CustomerSheetTest, ALongSheetCountsItsPagesInEveryFooter) {
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  SetCompany(q);
  SavedQuoteForAcme(w);
  Amend(q, [](Quote& quote) {
    const std::vector<QuoteLine> four = quote.lines;
    for (int copy = 0; copy < 12; ++copy) quote.lines.insert(quote.lines.end(), four.begin(), four.end());
  });
  const std::string number = q->CurrentQuote().header.number;
  const fs::path pdf = OutDir() / "long.pdf";
  dialogs.save_as = QString::fromStdString(pdf.string());
  ASSERT_TRUE(q->SavePdf(false));
  std::vector<std::string> pages;
  std::istringstream text(PdfText(pdf));
  for (std::string page; std::getline(text, page, '\f');) {
    if (page.find_first_not_of(" \n") != std::string::npos) pages.push_back(page);
  }
  ASSERT_GE(pages.size(), 3u);
  const std::string of = " of " + std::to_string(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_NE(pages[i].find(number + " \u00b7 Page " + std::to_string(i + 1) + of),
              std::string::npos) << pages[i];
  }
  EXPECT_NE(pages[1].find("Unit price"), std::string::npos) << pages[1];
  EXPECT_NE(pages.back().find("Accepted for Acme Ltd"), std::string::npos) << pages.back();
}

// Pictures of the customer's and the internal sheet, with a logo, a discount
// and an option, and the PDFs beside them, when PRICORA_SCREENSHOT_DIR names
// a folder; skipped otherwise.
TEST_F(CustomerSheetTest, SavesSheetPictures) {
  const char* out = std::getenv("PRICORA_SCREENSHOT_DIR");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "PRICORA_SCREENSHOT_DIR is not set";
  const std::string dir = out;
  TpricoraForm& w = StartWithLines();
  QuoteWindow* q = w.QuoteForm;
  SetCompany(q, kLogo);
  QTest::keyClicks(q->Reference, "Web shop move, PO 4471");
  q->Notes->setPlainText("Setup within five working days of the order.");
  SavedQuoteForAcme(w);
  Amend(q, [](Quote& quote) {
    quote.header.customer = "Acme Logistics Ltd";
    quote.lines[1].quantity = 3;
    quote.lines[1].markup_percent = 25;
    quote.lines[1].discount_percent = 10;
    quote.lines[0].wording = "Web hosting Basic, one account";
    quote.lines.pop_back();  // Dealerdesk: the sheet fits its page
    QuoteLine extra = quote.lines[0];
    extra.wording = "Second web hosting account for the staging shop";
    extra.optional = true;
    quote.lines.push_back(extra);
  });
  for (const auto& [internal, name] : {std::pair{false, "quote-sheet"}, {true, "quote-internal"}}) {
    const fs::path pdf = fs::path(dir) / (std::string(name) + ".pdf");
    dialogs.save_as = QString::fromStdString(pdf.string());
    ASSERT_TRUE(q->SavePdf(internal));
    Run("pdftoppm -png -r 70 -singlefile '" + pdf.string() + "' '" + dir + "/" + name + "'");
    EXPECT_TRUE(fs::exists(dir + "/" + name + ".png"));
  }
}

}  // namespace
}  // namespace pricora::testing
