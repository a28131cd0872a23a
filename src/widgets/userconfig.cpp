#include "widgets/userconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <map>

#include "platform/filereplace.h"
#include "platform/folders.h"

namespace pricora {

QString UserConfigPath() { return QString::fromStdString(UserSettingsFile()); }

namespace {

QVariantMap ReadWhole(const QString& path) {
  const QFileInfo file(path);
  // Only a plain file of a sane size is read: a pipe would block the start,
  // and no choice of ours needs a megabyte.
  if (!file.isFile() || file.size() > kUserConfigLimit) return {};
  QSettings settings(path, QSettings::IniFormat);
  // A file that does not parse as a whole is not trusted in part.
  if (settings.status() != QSettings::NoError) return {};
  QVariantMap values;
  for (const QString& key : settings.allKeys()) {
    if (!key.isEmpty()) values.insert(key, settings.value(key));
  }
  return values;
}

// The INI text of `values`, in the encoding QSettings reads back (byte arrays
// and lists included), made in a private temporary folder.
std::optional<QByteArray> IniText(const QVariantMap& values) {
  QTemporaryDir dir;
  if (!dir.isValid()) return std::nullopt;
  const QString file = dir.filePath("pricora.conf");
  {
    QSettings settings(file, QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it) settings.setValue(it.key(), it.value());
    settings.sync();
    if (settings.status() != QSettings::NoError) return std::nullopt;
  }
  QFile written(file);
  if (!written.open(QIODevice::ReadOnly)) return std::nullopt;
  return written.readAll();
}

}  // namespace

UserConfig::UserConfig(QString path) : path_(std::move(path)), values_(ReadWhole(path_)) {}

QVariant UserConfig::value(const QString& key, const QVariant& fallback) const {
  return values_.value(key, fallback);
}

void UserConfig::setValue(const QString& key, const QVariant& value) {
  const auto it = values_.constFind(key);
  if (it != values_.constEnd() && it.value() == value) return;
  values_.insert(key, value);
  Write();
}

void UserConfig::Write() {
  std::optional<QString> failure;
  const std::optional<QByteArray> text = IniText(values_);
  if (!text) {
    failure = "Your settings cannot be kept: the temporary folder is not writable.";
  } else if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
    failure = QString("Your settings cannot be kept: the folder %1 cannot be made.")
                  .arg(QFileInfo(path_).absolutePath());
  } else if (auto error = ReplaceFileContents(path_.toStdString(), text->toStdString())) {
    // "Cannot write …" goes on after the colon, so it starts small.
    QString why = QString::fromStdString(*error);
    if (!why.isEmpty()) why[0] = why[0].toLower();
    failure = "Your settings cannot be kept: " + why + ".";
  }
  if (!failure || told_) return;
  told_ = true;
  if (tell_) tell_(*failure);
}

std::shared_ptr<UserConfig> UserConfigAt(const QString& path) {
  static std::map<QString, std::weak_ptr<UserConfig>> held;
  std::weak_ptr<UserConfig>& slot = held[path];
  if (auto config = slot.lock()) return config;
  auto config = std::make_shared<UserConfig>(path);
  slot = config;
  return config;
}

}  // namespace pricora
