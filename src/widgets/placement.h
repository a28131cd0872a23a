#pragma once
// Placing secondary windows.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace pricora {

// Moves `window` so that its frame is centred over its owner's frame (its parent
// widget's window); a window without an owner stays where it is.
void CentreOverOwner(QWidget* window);

// Where a window whose frame is `size` goes beside its owner's frame `owner`
// on the screen area `screen`: to the right of the owner where it fits there,
// else to its left, else as far right as the screen allows (over the owner);
// top aligned with the owner, and always wholly on the screen where it fits.
QPoint BesideOwner(const QRect& owner, const QSize& size, const QRect& screen);
// Moves `window` beside its owner on the owner's screen, as BesideOwner says.
void PlaceBesideOwner(QWidget* window);

// Shows `window`, raises it over the others and gives it the keyboard.
void BringToFront(QWidget* window);

}  // namespace pricora
