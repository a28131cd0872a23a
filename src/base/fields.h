#pragma once
// Comma fields of one line of a price file, and searches over line lists.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pricora {

// Field n of `text` split at every `delimiter` (no quoting, no trimming). The last
// field is cut to its first 100 characters; a field past the last is empty.
std::string GetField(const std::string& text, int n, char delimiter = ',');
// The same field as GetField, as a view into `text` (no copy): valid while
// `text` lives and is unchanged.
std::string_view FieldView(std::string_view text, int n, char delimiter = ',');
// Number of positions at which `part` starts inside `text`.
int CountOccurrences(const std::string& text, const std::string& part);
// Index of the first comma field equal to `name` ignoring A-Z case; -1 if none.
// The delimiter argument is ignored, as callers have always passed the comma.
int FieldIndex(const std::string& text, const std::string& name, char delimiter = ',');
// Position of the first line whose field n equals `text` exactly; -1 if none.
int FindLine(const std::vector<std::string>& lines, int n, const std::string& text);

// FindLine for many names over the same lines: field n of every line is
// indexed once, the first line of a text winning, so each look-up costs the
// same however long the list. Holds views into `lines`, which must outlive it
// unchanged.
class FieldLineIndex {
 public:
  FieldLineIndex(const std::vector<std::string>& lines, int n);
  // The position FindLine(lines, n, text) gives; -1 if none.
  int Find(std::string_view text) const;

 private:
  std::unordered_map<std::string_view, int> first_;
};
// Lower-cases A-Z only: titles, field names and country names are compared
// this way, whatever the user's locale.
std::string LowerAscii(std::string text);
// Splits at CR LF, LF or CR; every line (empty ones too) is an entry, and a final
// line break adds no empty entry.
std::vector<std::string> SplitLines(const std::string& text);
// Whether `text` begins with a UTF-8 byte-order mark.
bool StartsWithUtf8Bom(std::string_view text);
// Drops a UTF-8 byte-order mark from the start of `text`, if there is one.
void StripUtf8Bom(std::string& text);

}  // namespace pricora
