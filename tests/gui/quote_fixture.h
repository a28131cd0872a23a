#pragma once
// A main window with every price list, and its Quote window with lines from
// the Webnest, Stravo, Mailshift and Dealerdesk pages.
#include <QDoubleSpinBox>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "quotes/customers.h"
#include "widgets/stringgrid.h"
#include "windows/markupsdialog.h"
#include "windows/quotewindow.h"

namespace pricora::testing {

class QuoteTest : public ExportTest {
 protected:
  // The main window with every price list, a Webnest markup of 20 % and
  // lines added from the Webnest, Stravo, Mailshift and Dealerdesk pages.
  TpricoraForm& StartWithLines(int dealerdesk_row = 1) {
    TpricoraForm& w = StartWithPrices();
    QuoteWindow* q = w.QuoteForm;
    MarkupsDialog* markups = q->ShowMarkups();
    EXPECT_NE(markups, nullptr);
    if (markups == nullptr) return w;
    markups->Percent[2]->setValue(20);
    markups->OkButton->click();

    ShowPage(w, 4);  // Webnest, by the ribbon button
    w.SpkToolbar1->AddToQuoteButton->click();
    ShowPage(w, 2);  // Stravo, by the keyboard
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ShowPage(w, 3);
    w.MailShiftSheet->mailshiftaccounts->setValue(10);
    w.MailShiftSheet->mailshiftdata->setValue(25000);
    w.AddToQuote();
    ShowPage(w, 1);
    StringGrid* results = w.DealerDeskSheet->CalculationStringGrid;
    w.DealerDeskSheet->clientSpinEdit->setValue(3);
    w.DealerDeskSheet->dbSpinEdit->setValue(45);
    results->setCurrentIndex(results->model()->index(dealerdesk_row, 0));
    w.AddToQuote();
    return w;
  }

  // The reseller's company, which heads every customer's sheet, kept in the
  // window's store with `logo` (PNG, JPEG or SVG bytes; empty for none).
  static Company ExampleCompany() {
    Company company;
    company.name = "Hollen Web GmbH";
    company.address = "Hafenstr. 4\n20457 Hamburg\nGermany";
    company.vat_id = "DE123456789";
    company.phone = "+49 40 555 0100";
    company.email = "sales@hollen.example";
    company.web = "www.hollen.example";
    company.terms = "Payment within 14 days of the invoice. Services start on the day of the order.";
    return company;
  }
  void SetCompany(QuoteWindow* q, const std::string& logo = "") {
    QuoteStore* store = q->Store();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->SaveCompany(ExampleCompany(), logo), std::nullopt);
  }

  static std::vector<std::string> Row(QTableWidget* table, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < table->columnCount(); ++c) {
      cells.push_back(table->item(row, c) ? table->item(row, c)->text().toStdString() : "");
    }
    return cells;
  }
};

}  // namespace pricora::testing
