#pragma once
// The TLS library files the HTTPS client needs: where they are, and fetching
// the missing ones as verified ZIP archives. Runs at start-up, on the thread
// that calls it (the window's network-check worker); it changes the program
// folder's content (the archives live there for a moment under names of
// their own, the libraries are unpacked there) and reads PATH.
//
// On Linux the HTTPS client uses the system's TLS libraries, which the
// process has loaded by the time this runs, so BuildTlsLibraryMap finds them
// and nothing is fetched: the lookup is kept for the Debug page, which shows
// where they were found.
#include <map>
#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/http_get.h"

namespace pricora {

struct TlsLibraryEntry {
  std::string name;        // library file name, as in TlsLibraryNames
  std::string found_path;  // where it was found; empty when it was not
};
// In the order of the names asked for.
using TlsLibraryMap = std::vector<TlsLibraryEntry>;

// For each name, in order, the first of:
// - the bare name, when a file of that name is in the current working folder;
// - the first PATH entry whose folder holds it, as folder + "/" + name. On
//   Linux PATH is split at ":"; entries in double quotes are taken without
//   them, empty entries are skipped;
// - the path from which this process has a library of that file name loaded
//   (as the dynamic loader reports it), so an ordinary installation, where the
//   libraries live in the system's library folder, finds both;
// - otherwise "".
TlsLibraryMap BuildTlsLibraryMap(const std::vector<std::string>& names);

// What provisioning needs, all from the deployment settings except the
// folder the libraries are unpacked into (in the program, the program file's
// folder: GetExeDir).
struct TlsProvisioning {
  std::vector<std::string> library_names;
  std::string archive_base_url;                        // ends in "/"
  std::map<std::string, std::string> archive_digests;  // library name -> SHA-256 hex
  std::string target_dir;
  HttpOptions http;
};
TlsProvisioning TlsProvisioningFor(const DeploymentSettings& settings,
                                   const std::string& target_dir);

// "libssl.so.3" -> "libssl.so.zip": everything from the name's last "." is
// replaced by ".zip"; a name without a "." gets ".zip" appended.
std::string TlsArchiveName(const std::string& library_name);

// Fetches one library:
// - with no well-formed digest configured for it, refuses at once: nothing
//   is downloaded and nothing extracted (the archives come over plain HTTP,
//   so the digest is all that vouches for them);
// - downloads archive_base_url + TlsArchiveName(name) into target_dir under a
//   unique temporary name (nothing of the working folder is touched, and no
//   file that has the archive's name is written over or removed);
// - compares its SHA-256 with the configured digest before anything is read
//   from it;
// - extracts it into target_dir, all or nothing (ExtractArchive);
// - deletes the downloaded archive, and only that, in every case.
// True when a file named `library_name` is now in target_dir. Every error
// (request, status outside 100-299, writing, digest, extraction) gives false
// and leaves no archive behind; nothing is thrown.
bool DownloadTlsLibrary(const std::string& library_name, const TlsProvisioning& provisioning);

struct TlsProvisionResult {
  std::string name;
  bool attempted = false;    // it was missing, so a download was tried
  bool provisioned = false;  // DownloadTlsLibrary succeeded
};

// BuildTlsLibraryMap, then DownloadTlsLibrary for every missing library in
// map order; one failure does not stop the next. Libraries found are left
// alone and cost no request. One result per library, in map order; nothing
// is thrown, so start-up goes on whatever happens here.
std::vector<TlsProvisionResult> ProvisionTlsLibraries(const TlsProvisioning& provisioning);

}  // namespace pricora
