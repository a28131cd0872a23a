#pragma once
// The program's version record: the four-part file version and a table of named
// texts, both compiled into the program (see version_record.h.in).
#include <string>

namespace pricora {

// Entries of the record's string table, looked up by name ignoring A-Z case;
// each returns "" when its entry is missing.
std::string GetCompanyName();
std::string GetFileDescription();
std::string GetLegalCopyright();
std::string GetProductName();
std::string GetComments();
// The copyright line naming the company site `site_host` ("www.zorvane.example"
// in the record's own line): a program built for another site names that one.
std::string LegalCopyrightFor(const std::string& site_host);

// The four file-version numbers, read from the record once, on first use, and
// kept for the rest of the run.
class TAppVersionInfo {
 public:
  static const TAppVersionInfo& Instance();

  // Replaces every "{mjr}", "{mnr}", "{rev}" and "{bld}" (exact case) in
  // `templ` by the major, minor, revision and build number; other text stays as
  // it is. An empty template stands for the default one.
  std::string Format(const std::string& templ = "{mjr}.{mnr}.{rev}.{bld}") const;

  int Major() const { return major_; }
  int Minor() const { return minor_; }
  int Revision() const { return revision_; }
  int Build() const { return build_; }

 private:
  TAppVersionInfo();
  int major_, minor_, revision_, build_;
};

// The file version as "major.minor.revision.build", e.g. "1.1.5.35".
std::string GetAppVersion();

}  // namespace pricora
