#pragma once
// Where the program remembers its choices between runs: an INI file,
// ~/.config/Zorvane/pricora.conf ($XDG_CONFIG_HOME in place of ~/.config when
// set). A missing, unreadable or damaged file reads as empty, so every value
// falls back to its default; whoever reads a value checks it.
#include <QSettings>
#include <QString>
#include <memory>

namespace pricora {

// The file's path, looked up anew on every call (HOME and XDG_CONFIG_HOME
// as they are now).
QString UserConfigPath();

// The remembered settings in the file at `path`; written back when the object
// goes away (replaced whole, never left half written).
std::unique_ptr<QSettings> OpenUserConfig(const QString& path);

}  // namespace pricora
