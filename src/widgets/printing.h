#pragma once
// Printing goes through Qt Print Support, which the program does not link: it
// lives in a module of ours, libpricora-print.so, loaded at the first print.
// Start-up then maps neither Qt Print Support nor what it pulls in, and a
// program that never prints never pays for it.
#include <QPageLayout>
#include <QString>
#include <cstddef>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace pricora {

class Dialogs;

struct PrintJob {
  QPageLayout layout;
  QString doc_name;
  // Proposed as the output file where no printer is set up (printing to a
  // file is then the only way); empty: nothing proposed.
  QString file_when_no_printer;
};

enum class PrintResult { kPrinted, kCancelled, kFailed, kUnavailable };

struct PrintOutcome {
  PrintResult result = PrintResult::kUnavailable;
  // kFailed: the printer's name or the output file. kUnavailable: why the
  // printing module could not be loaded.
  QString where;
};

// Sets up a high-resolution printer for `job`, asks `dialogs` (the print
// dialog), and paints the pages through `paint`.
PrintOutcome PrintPages(const PrintJob& job, Dialogs& dialogs,
                        const std::function<bool(QPagedPaintDevice&)>& paint);

// What to tell the user about `outcome` of printing `what` ("the quote"):
// empty when it printed or was cancelled.
QString PrintProblem(const PrintOutcome& outcome, const QString& what);

// The system's print dialog over `parent`; true when the user asks to print.
// Only reached from within PrintPages, so the module is loaded by then.
bool ShowPrintDialog(QPrinter& printer, QWidget* parent);

// The module's table. `size` is sizeof(PrintingModule) of the build that made
// it: a module from another build is not used.
struct PrintingModule {
  std::size_t size = 0;
  PrintOutcome (*print)(const PrintJob& job, Dialogs& dialogs,
                        const std::function<bool(QPagedPaintDevice&)>& paint) = nullptr;
  bool (*print_dialog)(QPrinter& printer, QWidget* parent) = nullptr;
};

inline constexpr char kPrintingModuleFile[] = "libpricora-print.so";
inline constexpr char kPrintingModuleEntry[] = "pricora_printing_module";

}  // namespace pricora
