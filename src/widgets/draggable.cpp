#include "widgets/draggable.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <cstring>

namespace pricora {

namespace {

// The Qt classes that play the draggable roles, compared with the exact class
// name so that a subclass (a ribbon button is a tool button) stays out.
constexpr const char* kDraggableClasses[] = {
    "QLabel",               // label, and the image: a label showing a picture
    "QDialog",              // a window
    "QFrame",               // panel
    "QProgressBar",         //
    "pricora::StringGrid",  // grid
    "QPlainTextEdit",       // memo
    "QListWidget",          // list box, and the check list: checkable entries
    "QPushButton",          //
    "QTabWidget",           // page control
    "QGroupBox",            //
    "QToolButton",          // arrow
    "pricora::CheckGroup",  // check group
};

bool IsTabPage(const QWidget* w) {
  const QWidget* stack = w->parentWidget();
  return std::strcmp(w->metaObject()->className(), "QWidget") == 0 &&
         qobject_cast<const QStackedWidget*>(stack) != nullptr &&
         qobject_cast<const QTabWidget*>(stack->parentWidget()) != nullptr;
}

// Feeds a hooked control's mouse events to the drag handlers and lets the
// control handle them as well.
class DragHandlers : public QObject {
  Q_OBJECT
 public:
  explicit DragHandlers(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DragHandlers"));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* control = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPoint at = e->position().toPoint();
        DragMouseDown(control, e->button(), e->modifiers(), at.x(), at.y());
        break;
      }
      case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPoint at = e->position().toPoint();
        DragMouseMove(control, e->modifiers(), at.x(), at.y());
        break;
      }
      case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPoint at = e->position().toPoint();
        DragMouseUp(control, e->button(), e->modifiers(), at.x(), at.y());
        break;
      }
      default:
        break;
    }
    return false;
  }
};

void Hook(QWidget* control, DragHandlers* handlers) {
  // Qt keeps one entry per filter object, so hooking again changes nothing.
  control->installEventFilter(handlers);
  control->setAttribute(Qt::WA_NoMousePropagation);
}

}  // namespace

DragState& ProcessDragState() {
  static DragState state;
  return state;
}

void DragMouseDown(QWidget* /*control*/, Qt::MouseButton /*button*/,
                   Qt::KeyboardModifiers /*shift*/, int x, int y) {
  DragState& s = ProcessDragState();
  s.Dragging = true;
  s.DragStartX = x;
  s.DragStartY = y;
}

void DragMouseMove(QWidget* control, Qt::KeyboardModifiers /*shift*/, int x, int y) {
  const DragState& s = ProcessDragState();
  if (!s.Dragging || control == nullptr) return;
  // The control travels with its window, so the mouse stays on the same point
  // of the control and the next event measures only the newest motion.
  QWidget* window = control->window();
  window->move(window->pos() + QPoint(x - s.DragStartX, y - s.DragStartY));
}

void DragMouseUp(QWidget* /*control*/, Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*shift*/,
                 int /*x*/, int /*y*/) {
  ProcessDragState().Dragging = false;
}

bool IsDraggableControl(const QWidget* control) {
  if (control == nullptr) return false;
  const char* name = control->metaObject()->className();
  for (const char* kind : kDraggableClasses) {
    if (std::strcmp(name, kind) == 0) return true;
  }
  return IsTabPage(control);
}

void MakeFormDraggable(QWidget* form) {
  if (form == nullptr) return;
  auto* handlers =
      form->findChild<DragHandlers*>(QStringLiteral("DragHandlers"), Qt::FindDirectChildrenOnly);
  if (handlers == nullptr) handlers = new DragHandlers(form);
  for (QWidget* control : form->findChildren<QWidget*>()) {
    if (!IsDraggableControl(control)) continue;
    Hook(control, handlers);
    // A grid, memo or list receives its mouse events on its viewport, whose
    // coordinates are the control's client coordinates.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) Hook(area->viewport(), handlers);
  }
}

}  // namespace pricora

#include "draggable.moc"
