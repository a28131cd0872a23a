#pragma once
// Placing secondary windows.
class QWidget;

namespace pricora {

// Moves `window` so that its frame is centred over its owner's frame (its parent
// widget's window); a window without an owner stays where it is.
void CentreOverOwner(QWidget* window);

}  // namespace pricora
