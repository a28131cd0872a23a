#pragma once
// What every page of the main window shares: it tells the window, through one
// signal, that the user changed one of its inputs. A page knows nothing of the
// other pages; the window decides what a change sets off.
#include <QWidget>
#include <string>
#include <vector>

namespace pricora {

class Page : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // The inputs that produced the page's figures, in words, one line each, for
  // a printed sheet. A page without inputs has none.
  virtual std::vector<std::string> InputsInWords() const { return {}; }

 signals:
  // The user changed an input of this page. Changes made from code (loading,
  // the size floors of a calculation) never raise it.
  void InputsChanged();
};

}  // namespace pricora
