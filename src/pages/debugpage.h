#pragma once
// The Debug page: a text box that collects facts about the installation.
#include "pages/page.h"

class QPlainTextEdit;

namespace pricora {

class DebugPage : public Page {
  Q_OBJECT
 public:
  explicit DebugPage(QWidget* parent = nullptr);

  PageControl<QPlainTextEdit> DebugMemo{this};

 protected:
  void Build() override;
};

}  // namespace pricora
