#pragma once
// The ways out of a page's grid besides copying: "Export CSV…", "Export for
// spreadsheet (;)…", "Print…" and
// "Save as PDF…" in its context menu, and on pages with VAT totals "VAT in all
// countries…". Files and dialogs go through the Dialogs interface; every
// failure ends as a message naming the file. The totals and their VAT country
// come from the outcome that the grid's page keeps (TotalsPage), never from the
// grid's text.
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "base/tabletext.h"

class QAction;
class QWidget;

namespace pricora {

class Dialogs;
class StringGrid;
class TVATCountriesForm;

// A grid and what a sheet of it says.
struct ExportSource {
  StringGrid* grid = nullptr;
  QString page;  // the page's caption: names the files and heads the sheet
  std::function<std::vector<std::string>()> inputs;  // in words; may be empty
  // The grid is a TotalsPage's result: the sheet gets a VAT line, and the
  // menu the all-countries window.
  bool vat_totals = false;
  // The amounts behind the grid's rows (Page::ShownAmounts): a sheet shows
  // the money among them with two decimals. None: the grid's text as it stands.
  std::function<std::vector<RowAmounts>()> amounts;
};

class GridExports : public QObject {
  Q_OBJECT
 public:
  GridExports(QWidget* window, Dialogs* dialogs);

  // Adds the actions to the grid's context menu (after "Copy" and "Select All").
  void Attach(const ExportSource& source);

  // What the actions do; true when the file was written or the sheet printed,
  // false when the user cancelled or a message told what failed.
  bool ExportCsv(const ExportSource& source);
  // The same table for spreadsheets that read ";" and decimal commas.
  bool ExportForSpreadsheet(const ExportSource& source);
  bool Print(const ExportSource& source);
  bool SavePdf(const ExportSource& source);
  // Opens (or raises) the all-countries window for the page; false when the
  // page shows no totals (none computed yet, or its calculation stopped).
  bool ShowVATInAllCountries(const ExportSource& source);

  // The sheet of a page as it stands, dated today.
  PrintSheet SheetOf(const ExportSource& source) const;
  // The PDF of the sheet (A4, 15 mm margins); empty when it could not be made.
  QByteArray PdfOf(const ExportSource& source) const;

  // The all-countries window, created at its first opening.
  TVATCountriesForm* VATCountriesForm() const { return vat_form_; }

 signals:
  // A file was written: `what` says which and where, for the status bar.
  void Written(const QString& what);

 private:
  QString ProposedPath(const ExportSource& source, const char* extension) const;
  bool Save(const QString& path, const std::string& contents);
  // Fills the all-countries window from the page's kept outcome; Refresh does
  // so only while the window is open on that page.
  void FillVATCountries(const ExportSource& source);
  void RefreshVATCountries(const ExportSource& source);

  QWidget* window_;
  Dialogs* dialogs_;
  TVATCountriesForm* vat_form_ = nullptr;
};

}  // namespace pricora
