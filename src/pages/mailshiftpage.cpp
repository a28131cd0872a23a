/*
 * Turns two spin edits, accounts and megabytes, into a priced result grid. Build makes the
 * controls once; after that a change in either box only raises InputsChanged, and the figures move
 * when Recalculate is called with the price lines. Every reader takes the values straight from the
 * boxes, so no copy of the inputs can go stale. Reaching a box also builds the page, even from the
 * const methods.
 */
#include "pages/mailshiftpage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "pages/pagekit.h"
#include "pricing/catalogue.h"
#include "pricing/pages.h"
#include "pricing/sheetcontent.h"
#include "widgets/stringgrid.h"

namespace pricora {

MailShiftPage::MailShiftPage(Session& session, QWidget* parent) : TotalsPage(session, parent) {
  setObjectName("MailShiftSheet");
}

void MailShiftPage::Build() {
  // The inputs and the grid side by side, under the hint of an empty page.
  auto* layout = new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  // ApplyListHint inserts the hint at index 0 of the page's own layout, so that layout must be the
  // vertical box; with the row in its place the hint would land left of the inputs.
  FlushLayout<QVBoxLayout>(this)->addLayout(layout, 1);
  auto* inputs = new QWidget(this);
  auto* row = new QHBoxLayout(inputs);
  row->setContentsMargins(2, 4, 8, 4);
  row->setSpacing(12);
  mailshiftaccounts = MakeSpinEdit(inputs, "mailshiftaccounts", kMailAccountsRange, "eMail Accounts");
  mailshiftaccounts->setFixedWidth(85);
  mailshiftdata = MakeSpinEdit(inputs, "mailshiftdata", kMegabytesRange, "Total MB");
  mailshiftdata->setFixedWidth(150);
  row->addWidget(Labelled(inputs, "Label6", "eMail Accounts", mailshiftaccounts), 0, Qt::AlignTop);
  row->addWidget(Labelled(inputs, "Label7", "Total MB", mailshiftdata), 0, Qt::AlignTop);
  row->addStretch(1);
  // Labelled does not return its label, so it is looked up by name, which works only after the
  // rows above are made.
  Label6 = findChild<QLabel*>("Label6");
  Label7 = findChild<QLabel*>("Label7");
  layout->addWidget(inputs, 1);
  mailshiftgrid = MakeResultGrid(this, "mailshiftgrid", "Mailshift results",
                                 {{MailShiftResultTitles[0], 200, ResultColumnKind(0)},
                                  {MailShiftResultTitles[1], 100, ResultColumnKind(1)}});
  mailshiftgrid->setFixedWidth(612);
  layout->addWidget(mailshiftgrid);

  // Connected after MakeSpinEdit has set the start values, so building raises no InputsChanged.
  for (QSpinBox* spin : {mailshiftaccounts.get(), mailshiftdata.get()}) {
    connect(spin, &QSpinBox::valueChanged, this, &Page::InputsChanged);
  }
}

std::optional<std::string> MailShiftPage::Recalculate(const std::vector<std::string>& lines,
                                                      const VatChoice& vat) {
  return ShowOutcome(mailshiftgrid,
                     MailShiftCalculate(lines, mailshiftaccounts->value(), mailshiftdata->value(),
                                        PriceListFileName(kMailShiftList)),
                     vat);
}

std::vector<std::string> MailShiftPage::InputsInWords() const {
  return MailShiftInputsInWords(mailshiftaccounts->value(), mailshiftdata->value());
}

Page::Inputs MailShiftPage::CurrentInputs() const {
  LineSource s;
  s.service = Service::kMailshift;
  s.accounts = mailshiftaccounts->value();
  s.megabytes = mailshiftdata->value();
  // Nothing has to be chosen here, so a source is given every time and the reason stays empty.
  return {s, {}};
}

}  // namespace pricora
