#pragma once
// A one-line label that never widens its window: a text longer than the room
// it has is cut with "…" at its end, and the whole text is its tooltip and
// its accessible name. Plain text always.
#include <QString>
#include <QWidget>

namespace pricora {

class ElidedLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  void setText(const QString& text);
  // The whole text, however it is shown.
  const QString& text() const { return text_; }
  // What is painted now: the text, or its start and "…".
  QString ShownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString text_;
};

}  // namespace pricora
