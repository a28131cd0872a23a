#pragma once
// Where the program remembers its choices between runs: an INI file,
// ~/.config/Zorvane/pricora.conf ($XDG_CONFIG_HOME in place of ~/.config when
// set). The file is read once, when a window first asks for it, and written
// only when a value really changes, whole and from memory, never reread: a
// damaged or huge file costs nothing at each remembered choice. A missing,
// unreadable, damaged or oversized file reads as empty, so every value falls
// back to its default (whoever reads a value checks it), and the next change
// replaces it.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "platform/folders.h"

namespace pricora {

// The file's path, looked up anew on every call (HOME and XDG_CONFIG_HOME
// as they are now).
QString UserConfigPath();

// A settings file larger than this holds no choices of ours: it is ignored.
inline constexpr qint64 kUserConfigLimit = kUserSettingsLimit;

class UserConfig {
 public:
  // Reads the file at `path` once.
  explicit UserConfig(QString path);

  const QString& Path() const { return path_; }
  QVariant value(const QString& key, const QVariant& fallback = {}) const;
  // Keeps `value` under `key`; the file is replaced only when that changes
  // what it holds.
  void setValue(const QString& key, const QVariant& value);
  // Called the first time a change cannot be written, with why in words;
  // later failures stay quiet (one notice a run is enough), and the values
  // are still kept for the rest of the run.
  void OnCannotKeep(std::function<void(const QString&)> tell) { tell_ = std::move(tell); }

 private:
  void Write();

  QString path_;
  QVariantMap values_;
  std::function<void(const QString&)> tell_;
  bool told_ = false;
};

// The one UserConfig of `path` while any window holds it, so windows of one
// run share what they remember; once nobody holds it, the next call reads the
// file again. Windows' thread only.
std::shared_ptr<UserConfig> UserConfigAt(const QString& path);

}  // namespace pricora
