#include "widgets/userconfig.h"

#include <QStandardPaths>

namespace pricora {

QString UserConfigPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/Zorvane/pricora.conf";
}

std::unique_ptr<QSettings> OpenUserConfig(const QString& path) {
  auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
  // A file that does not parse as a whole is not trusted in part: it reads as
  // empty, and the next change replaces it.
  if (settings->status() == QSettings::FormatError) settings->clear();
  return settings;
}

}  // namespace pricora
