#pragma once
// What every page of the main window shares: it tells the window, through one
// signal, that the user changed one of its inputs. A page knows nothing of the
// other pages; the window decides what a change sets off.
#include <QWidget>

class QLabel;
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

  // Above the page, while its price list is not loaded: "No <list> price list
  // is loaded: press "Fetch" on the ribbon to download the price lists."
  // Hidden once `loaded`.
  void ShowListHint(const QString& list, bool loaded);
  // The hint; nullptr before the first ShowListHint.
  QLabel* ListHint() const { return list_hint_; }

 signals:
  // The user changed an input of this page. Changes made from code (loading,
  // the size floors of a calculation) never raise it.
  void InputsChanged();
  // Something the user should know about an input, for the status bar: a
  // typed text refused, a value raised or limited, and why.
  void Notice(const QString& message);

 private:
  QLabel* list_hint_ = nullptr;
};

}  // namespace pricora
