// Moving a window by its controls: which controls drag, by how much, with which
// buttons, and that hooking twice changes nothing.
#include "widgets/draggable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

#include "widgets/checkgroup.h"
#include "widgets/imagelist.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"
#include "window_fixture.h"
#include "windows/AboutUnit.h"

namespace pricora::testing {
namespace {

// Q_OBJECT gives the class a meta-object of its own; without it metaObject() would report QLabel.
// The macro is also why the .moc file is included at the end.
class FancyLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
};

// A mouse at global positions: every event reaches `control` in its own
// coordinates of that moment, as the window system would deliver it.
class Mouse {
 public:
  Mouse(QWidget* control, Qt::MouseButton button) : control_(control), button_(button) {}
  // As in Qt's own events, a press names its button and counts it as held, a move names none but
  // still reports the held one, and a release names it with nothing held.
  void Press(QPoint global) { Send(QEvent::MouseButtonPress, global, button_, button_); }
  void MoveTo(QPoint global) { Send(QEvent::MouseMove, global, Qt::NoButton, button_); }
  void Release(QPoint global) { Send(QEvent::MouseButtonRelease, global, button_, Qt::NoButton); }

 private:
  void Send(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
    // The local position is worked out anew for each event, because the control travels with its
    // window. Pressed at x = 3 and with the window already moved by 20, a mouse 40 further right
    // is at local x = 23, not 43.
    QMouseEvent event(type, control_->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(control_, &event);
  }
  QWidget* control_;
  Qt::MouseButton button_;
};

class DraggableTest : public ::testing::Test {
 protected:
  // The drag state belongs to the process and outlives a test, so a drag left open by one would
  // otherwise leak into the next.
  void SetUp() override { ProcessDragState() = DragState{}; }

  // Presses at a point of `control`, moves the mouse by `by`, releases there,
  // then moves on without a button held; gives how far the window travelled.
  static QPoint Drag(QWidget* control, QPoint by, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* window = control->window();
    const QPoint before = window->pos();
    // Taken once, in global coordinates, so the later targets do not shift when the window moves.
    const QPoint start = control->mapToGlobal(QPoint(3, 4));
    Mouse mouse(control, button);
    mouse.Press(start);
    // Two steps catch a handler that adds the whole distance since the press to the current
    // position: for 40 pixels it would end at 20 + 40 = 60.
    mouse.MoveTo(start + by / 2);
    mouse.MoveTo(start + by);
    mouse.Release(start + by);
    // A drag that outlived the release would add another 50 pixels each way to the result.
    mouse.MoveTo(start + by + QPoint(50, 50));
    return window->pos() - before;
  }

  FakeDialogs dialogs;
};

TEST_F(DraggableTest, AboutWindowMovesByTheMouseDistance) {
  TAboutForm about(ShippedAppDataBlock("www.zorvane.example"), &dialogs);
  about.move(200, 150);
  about.show();
  for (QWidget* control :
       std::initializer_list<QWidget*>{about.AboutAppNameLabel, about.AboutLogoImage, about.Panel1,
                                       about.CopyrightLabel, about.AboutMoreButton}) {
    // Each drag starts where the one before left the window. The result is a difference, so the
    // window need not be put back.
    EXPECT_EQ(Drag(control, QPoint(40, 25)), QPoint(40, 25)) << control->objectName().toStdString();
    EXPECT_FALSE(ProcessDragState().Dragging);
  }
  // Any button drags.
  EXPECT_EQ(Drag(about.AboutCorpLabel, QPoint(-30, 12), Qt::RightButton), QPoint(-30, 12));
  EXPECT_EQ(Drag(about.AboutTagLabel, QPoint(7, -9), Qt::MiddleButton), QPoint(7, -9));
  // The window's own background does not.
  EXPECT_EQ(Drag(&about, QPoint(40, 25)), QPoint(0, 0));
  EXPECT_FALSE(ProcessDragState().Dragging);
}

TEST_F(DraggableTest, ButtonStillClicksAfterAPressWithoutMotion) {
  TAboutForm about(ShippedAppDataBlock("www.zorvane.example"), &dialogs);
  about.show();
  // The moves before the release all land on the press point, so the button sees a press and a
  // release in place and must still open its page.
  Drag(about.AboutPortalButton, QPoint(0, 0));
  EXPECT_EQ(dialogs.opened, std::vector<QString>{"https://www.zorvane.example"});
}

TEST_F(DraggableTest, OnlyExactInstancesOfTheListedKindsDrag) {
  QWidget form;
  form.resize(400, 300);
  auto* label = new QLabel("plain", &form);
  auto* fancy = new FancyLabel("derived", &form);
  auto* check = new QCheckBox("box", &form);
  auto* list = new QListWidget(&form);
  list->addItem("one");
  auto* tabs = new QTabWidget(&form);
  auto* page = new QWidget;
  tabs->addTab(page, "General");
  // The controls lie on top of each other, which does no harm: events are sent straight to a
  // control, not found by position.
  for (QWidget* w : std::initializer_list<QWidget*>{label, fancy, check, list, tabs}) {
    w->setGeometry(10, 10, 120, 60);
  }
  form.show();
  MakeFormDraggable(&form);
  MakeFormDraggable(&form);  // a second call leaves one set of handlers

  EXPECT_EQ(Drag(label, QPoint(15, 5)), QPoint(15, 5));
  EXPECT_EQ(Drag(fancy, QPoint(15, 5)), QPoint(0, 0));
  EXPECT_EQ(Drag(check, QPoint(15, 5)), QPoint(0, 0));
  // A list receives its mouse events on the viewport, so that is where the drag has to start.
  EXPECT_EQ(Drag(list->viewport(), QPoint(15, 5)), QPoint(15, 5));
  // The page is a plain QWidget, a kind the table below refuses; it drags because it sits in a tab
  // widget.
  EXPECT_EQ(Drag(page, QPoint(-6, 8)), QPoint(-6, 8));

  ImageList images(16, {});
  // The controls have no parent, so the loop deletes each one after its check. The image list is
  // declared first and outlives the ribbon button that is given its address.
  const struct {
    QWidget* control;
    bool drags;
  } kinds[] = {
      {new QLabel, true},
      {new QFrame, true},
      {new QPushButton, true},
      {new QToolButton, true},
      {new CheckGroup("Startup"), true},
      {new StringGrid, true},
      {new QListWidget, true},
      {new QTabWidget, true},
      {new QWidget, false},
      {new QCheckBox, false},
      {new FancyLabel, false},
      {new RibbonSmallButton("About", &images, 0), false},
  };
  for (const auto& k : kinds) {
    EXPECT_EQ(IsDraggableControl(k.control), k.drags) << k.control->metaObject()->className();
    delete k.control;
  }
}

}  // namespace
}  // namespace pricora::testing

#include "draggable_test.moc"
