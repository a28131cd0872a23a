/*
 * Makes text show literally, through the plain text format on labels and through escaping in
 * tooltips.
 */
#include "widgets/plaintext.h"

#include <QLabel>
#include <QTextDocument>

namespace pricora {

QLabel* NewPlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  // Set before the text, so that no text is examined for markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

QString PlainToolTip(const QString& text) {
  if (text.isEmpty()) return text;  // an empty tooltip shows none
  return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace pricora
