#pragma once
// The small window "VAT in all countries": the totals of one page with the VAT
// of every country of the VAT table, the chosen country in bold. It follows the
// page while it is open, and its grid copies like any other.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;

namespace pricora {

class StringGrid;
struct VATCountriesTable;

class TVATCountriesForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVATCountriesForm(QWidget* owner = nullptr);

  // Shows the table for `page` with `country` as the chosen one.
  void ShowTable(const QString& page, const VATCountriesTable& table, const std::string& country);
  // The page shows no totals now (none computed yet, or a fault): the table
  // empties and says so.
  void ShowNoTotals(const QString& page);
  // The page the window shows, empty before the first opening.
  const QString& Page() const { return page_; }

  QLabel* HeadingLabel;
  StringGrid* VATCountriesGrid;
  QLabel* ChosenLabel;

 private:
  QString page_;
};

}  // namespace pricora
