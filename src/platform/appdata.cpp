#include "platform/appdata.h"

#include <exception>

#include "base/fields.h"
#include "platform/folders.h"

namespace pricora {

namespace {

std::vector<std::string> AppDataLines(const AppDataSource& source) {
  if (source.block) return SplitLines(*source.block);
  try {
    return LoadConfigFile(source.program);
  } catch (const std::exception&) {
    // The About window reads these texts while the program starts; a file it
    // cannot read must not stop the program. Without lines every text falls
    // back to the version record.
    return {};
  }
}

}  // namespace

AppDataBlock ShippedAppDataBlock(const std::string& company_site_host) {
  const std::string site = "https://" + company_site_host;
  const std::string header = "zorvane,pricora,1.0.0.0";
  const std::string company = "ABCO,title,Zorvane,logo," + site + "/logo.png,link," + site +
                              ",tag,Hosting* storage and mail your customers can count on.";
  const std::string application =
      "ABAP,title,Zorvane Reseller Price Calculator,link," + site +
      "/software/pricora,description,Computes the cost of reselling Zorvane services* with fees "
      "and VAT* for all supported countries.";
  return header + "\r\n" + company + "\r\n" + application;
}

std::vector<std::string> GetAppDataRecords(const AppDataSource& source, const std::string& key) {
  std::vector<std::string> records;
  for (std::string& line : AppDataLines(source)) {
    // substr of a shorter line is the whole line, which never equals a
    // four-character key.
    if (line.substr(0, 4) == key) records.push_back(std::move(line));
  }
  return records;
}

std::vector<std::string> GetAppDataValues(const AppDataSource& source, const std::string& key,
                                          const std::string& name) {
  std::vector<std::string> values;
  for (const std::string& line : GetAppDataRecords(source, key)) {
    const int i = FieldIndex(line, name);
    // Without the name the field after "no field" would be the record key
    // itself; "-" tells the caller the value is absent instead.
    values.push_back(i < 0 ? "-" : GetField(line, i + 1));
  }
  if (values.empty()) return {"-"};
  for (char& c : values.front()) {
    if (c == '*') c = ',';
  }
  return values;
}

}  // namespace pricora
