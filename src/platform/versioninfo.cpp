/*
 * Answers questions about the program's version from constants fixed at build time. The named
 * getters search one string table through VersionString, while the four numbers live in a single
 * TAppVersionInfo, whose Format writes them into a template. GetAppVersion is that template in its
 * default form.
 */
#include "platform/versioninfo.h"

#include <utility>

#include "base/fields.h"
#include "version_record.h"

namespace pricora {

namespace {

// The record's string table. The description and the comments say what the
// application data says, so that the About window reads the same without it.
const std::pair<const char*, const char*> kVersionStrings[] = {
    {"CompanyName", "Zorvane"},
    {"FileDescription",
     "Computes the cost of reselling Zorvane services, with fees and VAT, for all supported "
     "countries."},
    {"LegalCopyright", "\u00a9 2026 zorvane, www.zorvane.example"},
    {"ProductName", "Zorvane Calculator"},
    {"Comments", "Hosting, Storage and Mail Your Customers Can Count On."},
    {"InternalName", "pricora"},
    {"OriginalFilename", "pricora"},
    {"ProductVersion", "1"},
    {"FileVersion", PRICORA_FILE_VERSION},
    {"LegalTrademarks", ""},
};

std::string VersionString(const std::string& name) {
  const std::string wanted = LowerAscii(name);
  for (const auto& [key, value] : kVersionStrings) {
    if (LowerAscii(key) == wanted) return value;
  }
  return "";
}

// Edits `text` in place. `from` must not be empty: an empty string is found at every position, so
// the loop would never end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // Search on after the inserted number, so that nothing is replaced twice.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string GetCompanyName() { return VersionString("CompanyName"); }
std::string GetFileDescription() { return VersionString("FileDescription"); }
std::string GetLegalCopyright() { return VersionString("LegalCopyright"); }
std::string GetProductName() { return VersionString("ProductName"); }
std::string GetComments() { return VersionString("Comments"); }
// Composed here rather than taken from the table, so its year and wording must change together
// with the LegalCopyright entry.
std::string LegalCopyrightFor(const std::string& site_host) {
  return "\u00a9 2026 zorvane, " + site_host;
}

TAppVersionInfo::TAppVersionInfo()
    : major_(PRICORA_FILE_VERSION_MAJOR),
      minor_(PRICORA_FILE_VERSION_MINOR),
      revision_(PRICORA_FILE_VERSION_REVISION),
      build_(PRICORA_FILE_VERSION_BUILD) {}

const TAppVersionInfo& TAppVersionInfo::Instance() {
  // Built on the first call, and only once even when several threads arrive together.
  static const TAppVersionInfo info;
  return info;
}

std::string TAppVersionInfo::Format(const std::string& templ) const {
  std::string text = templ.empty() ? "{mjr}.{mnr}.{rev}.{bld}" : templ;
  ReplaceAll(text, "{mjr}", std::to_string(major_));
  ReplaceAll(text, "{mnr}", std::to_string(minor_));
  ReplaceAll(text, "{rev}", std::to_string(revision_));
  ReplaceAll(text, "{bld}", std::to_string(build_));
  return text;
}

std::string GetAppVersion() { return TAppVersionInfo::Instance().Format(); }

}  // namespace pricora
