#pragma once
// Moving a window by any of its ordinary controls, as if the control were the
// window's title bar: press any mouse button on it and move the mouse.
#include <Qt>

class QWidget;

namespace pricora {

// One drag at a time in the whole process, shared by every control of every
// window made draggable.
struct DragState {
  bool Dragging = false;  // a button went down on a draggable control, not yet up
  int DragStartX = 0;     // mouse position at the press, in that control's coordinates
  int DragStartY = 0;
};
DragState& ProcessDragState();

// The three mouse handlers; x and y are in the coordinates of `control`.
// Down starts a drag whatever the button; Move, while dragging, moves the
// control's window by (x - DragStartX, y - DragStartY), keeping its size; Up ends
// the drag whatever the button.
void DragMouseDown(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y);
void DragMouseMove(QWidget* control, Qt::KeyboardModifiers shift, int x, int y);
void DragMouseUp(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                 int y);

// True for the controls that drag: exact instances (a subclass does not count)
// of label (also showing a picture), dialog window, panel frame, progress bar,
// string grid, memo, list box (also the check list), push button, tab widget,
// group box, arrow tool button and check group, and the plain page widgets of a
// tab widget.
bool IsDraggableControl(const QWidget* control);

// Hooks the three handlers into every draggable control inside `form` (not into
// the form itself, whose background does not drag). The controls' own handling,
// such as a button's click, goes on as before; their mouse events no longer
// travel on to their parents, so that one press never starts two drags. Calling
// it again leaves one set of handlers per control.
void MakeFormDraggable(QWidget* form);

}  // namespace pricora
