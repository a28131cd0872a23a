// libpricora-print.so: the program's only code that uses Qt Print Support.
// The program loads it at its first print (widgets/printing.cpp).
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "widgets/dialogs.h"
#include "widgets/printing.h"

namespace pricora {
namespace {

PrintOutcome Print(const PrintJob& job, Dialogs& dialogs,
                   const std::function<bool(QPagedPaintDevice&)>& paint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(job.layout);
  printer.setDocName(job.doc_name);
  printer.setCreator("Pricora");
  if (!job.file_when_no_printer.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
    printer.setOutputFileName(job.file_when_no_printer);
  }
  if (!dialogs.AskPrint(printer)) return {PrintResult::kCancelled, {}};
  if (!paint(printer)) {
    return {PrintResult::kFailed,
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()};
  }
  return {PrintResult::kPrinted, {}};
}

bool PrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

const PrintingModule kModule{sizeof(PrintingModule), &Print, &PrintDialog};

}  // namespace
}  // namespace pricora

// Typed as the loader calls it: a call through a pointer of another function
// type is undefined.
extern "C" __attribute__((visibility("default"))) const void* pricora_printing_module() {
  return &pricora::kModule;
}
