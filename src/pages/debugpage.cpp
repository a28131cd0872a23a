/*
 * Builds a page that is one edge-to-edge text box without line wrapping; Build makes the box on
 * the first show or first touch, and it starts empty.
 */
#include "pages/debugpage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "pages/pagekit.h"

namespace pricora {

DebugPage::DebugPage(QWidget* parent) : Page(parent) { setObjectName("DebugSheet"); }

void DebugPage::Build() {
  auto* layout = FlushLayout<QVBoxLayout>(this);
  DebugMemo = new QPlainTextEdit(this);
  DebugMemo->setObjectName("DebugMemo");
  DebugMemo->setFrameShape(QFrame::NoFrame);
  DebugMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  DebugMemo->setAccessibleName("Debug");
  layout->addWidget(DebugMemo);
}

}  // namespace pricora
