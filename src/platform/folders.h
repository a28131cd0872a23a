#pragma once
// The per-user folder tree (Documents/Zorvane/<app title>/Data/) and the
// program file's own folder. Nothing is cached: every call looks again.
#include <optional>
#include <string>
#include <vector>

namespace pricora {

// Folder texts end with a path separator.
std::string GetUserDocumentsDir();  // $HOME (or the password database) + "Documents/"
std::string GetCompanyDir();        // documents + "Zorvane/"
std::string GetAppDir();            // company + application title + "/"
std::string GetSettingsDir();       // same as GetAppDir
std::string GetDataDir();           // application folder + "Data/"

std::string GetExeDir();  // program file's folder, no trailing separator ("/" for the root)
// The part of a path after its last separator: "libssl.so.3" of "/usr/lib/libssl.so.3".
std::string FileNamePart(const std::string& path);
std::string GetExeNameOnly();  // program file name without folder and extension
std::string GetAppTitle();     // same as GetExeNameOnly

// Creates the company, application and data folders where missing (one level
// each, never the documents folder). True when nothing had to be created,
// otherwise the outcome of the last creation attempted.
// `failure`, when given (and empty), receives "<folder>: <reason>" for the
// first creation that failed: the one to mend.
bool CreateAppDirs(std::string* failure = nullptr);

// "<title with spaces as '-'>.config" in the application folder, else in the
// current working folder; "-" when there is none.
std::string GetConfigFileName();
std::vector<std::string> LoadConfigFile();

// The program file's path normally comes from the running executable; tests
// give another one here (std::nullopt restores the real one).
void SetExePathOverride(std::optional<std::string> path);

// Appends a separator unless the text already ends in one or is empty.
std::string IncludeTrailingSeparator(const std::string& path);
bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
// The current working folder with a trailing separator.
std::string CurrentDir();

}  // namespace pricora
