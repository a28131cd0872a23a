/*
 * Cuts delimited text into fields and searches lists of such lines. FieldView does the cutting for
 * GetField, FieldIndex, FindLine and FieldLineIndex, so its limit on a last field holds for their
 * comparisons too: a longer search text cannot match there.
 */
#include "base/fields.h"

namespace pricora {

namespace {

// The last field of a record line is only ever a name or a description, and the
// selectors never showed more than this many characters of it.
constexpr size_t kLastFieldLimit = 100;

}  // namespace

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string_view FieldView(std::string_view text, int n, char delimiter) {
  if (n < 0) return {};
  size_t start = 0;
  // Steps over n delimiters: in "a,b,c" field 1 starts at 2 and ends before the comma at 3, giving
  // "b".
  for (int k = 0; k < n; ++k) {
    size_t pos = text.find(delimiter, start);
    if (pos == std::string_view::npos) return {};
    start = pos + 1;
  }
  size_t end = text.find(delimiter, start);
  if (end == std::string_view::npos) return text.substr(start, kLastFieldLimit);
  return text.substr(start, end - start);
}

std::string GetField(const std::string& text, int n, char delimiter) {
  return std::string(FieldView(text, n, delimiter));
}

int CountOccurrences(const std::string& text, const std::string& part) {
  if (part.empty()) return 0;
  int count = 0;
  // Moves on by one character, not by the length of the part, so overlaps count: "aa" is found
  // twice in "aaa".
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
    ++count;
  }
  return count;
}

int FieldIndex(const std::string& text, const std::string& name, char /*delimiter*/) {
  const std::string wanted = LowerAscii(name);
  // There is one field more than there are commas, hence the <= below; an empty text still has
  // field 0.
  const int last = CountOccurrences(text, ",");
  for (int i = 0; i <= last; ++i) {
    if (LowerAscii(GetField(text, i, ',')) == wanted) return i;
  }
  return -1;
}

int FindLine(const std::vector<std::string>& lines, int n, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line with too few fields yields an empty view, so a search for "" stops at it.
    if (FieldView(lines[i], n, ',') == text) return static_cast<int>(i);
  }
  return -1;
}

FieldLineIndex::FieldLineIndex(const std::vector<std::string>& lines, int n) {
  first_.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    first_.emplace(FieldView(lines[i], n, ','), static_cast<int>(i));  // the first one stays
  }
}

int FieldLineIndex::Find(std::string_view text) const {
  auto it = first_.find(text);
  return it == first_.end() ? -1 : it->second;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.emplace_back(text, start, n - start);
      break;
    }
    lines.emplace_back(text, start, end - start);
    // CR LF is stepped over as one line end: in "a\r\nb" the end is at 1 and the next line starts
    // at 3.
    start = end + ((text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// A text shorter than three bytes is compared as far as it goes and comes out unequal.
bool StartsWithUtf8Bom(std::string_view text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0; }

void StripUtf8Bom(std::string& text) {
  if (StartsWithUtf8Bom(text)) text.erase(0, 3);
}

}  // namespace pricora
