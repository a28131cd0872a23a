#pragma once
// The per-user folder tree (Documents/Zorvane/<app title>/Data/) and the
// program file's own folder. Nothing is cached: every call looks again.
//
// The program file decides part of it: its name titles the application folder
// (a renamed program file is a program of that new name), and its folder is
// where the TLS libraries go. Those functions take the program file's path as
// `program`: the running program's is RunningProgramFile(), and tests hand in
// one of their own.
#include <string>
#include <vector>

namespace pricora {

// The user's login name, from the password database, else $USER or $LOGNAME;
// empty when none of them knows it.
std::string LoginName();
// The path of the running program file; empty when the system does not say.
std::string RunningProgramFile();

// Folder texts end with a path separator.
std::string GetUserDocumentsDir();  // $HOME (or the password database) + "Documents/"
std::string GetCompanyDir();        // documents + "Zorvane/"
std::string GetAppDir(const std::string& program);       // company + application title + "/"
std::string GetSettingsDir(const std::string& program);  // same as GetAppDir
std::string GetDataDir(const std::string& program);      // application folder + "Data/"

// The program file's folder, no trailing separator ("/" for the root).
std::string GetExeDir(const std::string& program);
// The part of a path after its last separator: "libssl.so.3" of "/usr/lib/libssl.so.3".
std::string FileNamePart(const std::string& path);
// The program file's name without folder and extension.
std::string GetExeNameOnly(const std::string& program);
std::string GetAppTitle(const std::string& program);  // same as GetExeNameOnly

// Creates the company, application and data folders where missing (one level
// each, never the documents folder). True when nothing had to be created,
// otherwise the outcome of the last creation attempted.
// `failure`, when given (and empty), receives "<folder>: <reason>" for the
// first creation that failed: the one to mend.
bool CreateAppDirs(const std::string& program, std::string* failure = nullptr);

// "<title with spaces as '-'>.config" in the application folder, else in the
// current working folder; "-" when there is none.
std::string GetConfigFileName(const std::string& program);
// The window's settings file: $XDG_CONFIG_HOME (when set, and a full path)
// or ~/.config, then "/Zorvane/pricora.conf". The window and the
// command-line program both read it there.
std::string UserSettingsFile();
// A settings file larger than this holds no choices of ours: it is ignored.
inline constexpr long long kUserSettingsLimit = 1024 * 1024;
std::vector<std::string> LoadConfigFile(const std::string& program);

// Appends a separator unless the text already ends in one or is empty.
std::string IncludeTrailingSeparator(const std::string& path);
bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
// The current working folder with a trailing separator.
std::string CurrentDir();

}  // namespace pricora
