/*
 * Builds the bare Settings dialog: non-modal, fixed in size, kept above other windows, titled but
 * without a close button.
 */
#include "shell/settingsformunit.h"

namespace pricora {

Tsettingsform::Tsettingsform(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint) {
  setObjectName("settingsform");
  setWindowTitle("Settings");
  setFixedSize(480, 320);
  setModal(false);
}

}  // namespace pricora
