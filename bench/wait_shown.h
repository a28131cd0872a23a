#pragma once
// Waits until a shown window is on screen and has painted, without the fixed
// sleeps of a test helper, so that the wait itself adds nothing measurable.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

namespace pricora::bench {

inline bool WaitShown(QWidget& window) {
  QElapsedTimer waited;
  waited.start();
  while (!(window.windowHandle() != nullptr && window.windowHandle()->isExposed())) {
    if (waited.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  // The first paint is posted once the window is exposed.
  QCoreApplication::processEvents();
  return true;
}

}  // namespace pricora::bench
