#include "widgets/workerchannel.h"

namespace pricora {

void ChannelWaker::Wake() {
  // By name, with no arguments: the event Qt queues is made and read inside
  // Qt alone, and carries nothing of ours across the threads.
  QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection);
}

}  // namespace pricora
