#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/fields.h"
#include "platform/textfile.h"

namespace pricora {

namespace {

constexpr char kSeparator = '/';

// A field of the user's entry in the password database; empty when there is
// none. getpwuid_r so that nothing here shares the static buffer of getpwuid.
std::string PasswordField(char* passwd::*field) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  passwd pw{};
  passwd* found = nullptr;
  while (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  if (found != nullptr && found->*field != nullptr) return found->*field;
  return {};
}

// The user's profile folder: $HOME, else the password database. Empty when
// neither knows one; the folder texts then become relative.
std::string ProfileDir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  return PasswordField(&passwd::pw_dir);
}

// Creates one folder level; the trailing separator of a folder text is dropped
// first because mkdir wants the bare name.
bool MakeOneFolder(const std::string& folder) {
  std::string name = folder;
  while (name.size() > 1 && name.back() == kSeparator) name.pop_back();
  return mkdir(name.c_str(), 0777) == 0;
}

}  // namespace

std::string LoginName() {
  std::string name = PasswordField(&passwd::pw_name);
  for (const char* variable : {"USER", "LOGNAME"}) {
    const char* value = std::getenv(variable);
    if (name.empty() && value != nullptr) name = value;
  }
  return name;
}

std::string RunningProgramFile() {
  std::string buffer(4096, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string FileNamePart(const std::string& path) {
  size_t slash = path.find_last_of(kSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string IncludeTrailingSeparator(const std::string& path) {
  if (path.empty() || path.back() == '/' || path.back() == '\\') return path;
  return path + kSeparator;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentDir() {
  std::string buffer(4096, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return IncludeTrailingSeparator(buffer);
}

std::string GetUserDocumentsDir() {
  return IncludeTrailingSeparator(ProfileDir()) + "Documents" + kSeparator;
}

std::string GetCompanyDir() { return GetUserDocumentsDir() + "Zorvane" + kSeparator; }

// An empty title adds no folder level, and so no second separator.
std::string GetAppDir(const std::string& program) {
  return IncludeTrailingSeparator(GetCompanyDir() + GetAppTitle(program));
}

std::string GetSettingsDir(const std::string& program) { return GetAppDir(program); }

std::string GetDataDir(const std::string& program) {
  return GetAppDir(program) + "Data" + kSeparator;
}

std::string GetExeDir(const std::string& program) {
  size_t slash = program.find_last_of(kSeparator);
  if (slash == std::string::npos) return {};
  if (slash == 0) return std::string(1, kSeparator);  // the root keeps its separator
  return program.substr(0, slash);
}

std::string GetExeNameOnly(const std::string& program) {
  std::string name = FileNamePart(program);
  // Only a dot after the first character starts an extension, so ".pricora"
  // stays a name of its own.
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string GetAppTitle(const std::string& program) { return GetExeNameOnly(program); }

bool CreateAppDirs(const std::string& program, std::string* failure) {
  bool result = true;
  for (const std::string& folder : {GetCompanyDir(), GetAppDir(program), GetDataDir(program)}) {
    if (DirExists(folder)) continue;
    result = MakeOneFolder(folder);
    // The first folder that could not be made is the one to mend.
    if (!result && failure != nullptr && failure->empty()) {
      *failure = folder + ": " + std::strerror(errno);
    }
  }
  return result;
}

std::string UserSettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = config != nullptr && config[0] == kSeparator
                                 ? std::string(config)
                                 : IncludeTrailingSeparator(ProfileDir()) + ".config";
  return folder + "/Zorvane/pricora.conf";
}

std::string GetConfigFileName(const std::string& program) {
  std::string name = GetAppTitle(program);
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  name += ".config";
  if (std::string candidate = GetSettingsDir(program) + name; FileExists(candidate)) {
    return candidate;
  }
  if (std::string candidate = CurrentDir() + name; FileExists(candidate)) return candidate;
  return "-";
}

std::vector<std::string> LoadConfigFile(const std::string& program) {
  std::string file_name = GetConfigFileName(program);
  if (file_name == "-") return {};
  PriceFileRead file = ReadPriceFile(file_name);
  if (file.status != PriceFileRead::Status::kRead) {
    throw std::runtime_error(file.problem.empty() ? "Cannot read " + file_name : file.problem);
  }
  return SplitLines(file.text);
}

}  // namespace pricora
