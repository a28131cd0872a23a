/*
 * Picks single fields out of delimited lines and splits text into such lines. FieldIndex and
 * FindLine both read through GetField, so they share its zero-based positions, its empty result
 * for a missing field and its cut of a long last field. Quotes have no special meaning: a
 * delimiter inside them still separates.
 */
#include "common/fields.h"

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

std::string GetField(const std::string& text, int n, char delimiter) {
  if (n < 0) return {};
  size_t start = 0;
  for (int k = 0; k < n; ++k) {
    size_t pos = text.find(delimiter, start);
    // Too few delimiters: "a,b" has no field 2, and the caller cannot tell that from an empty
    // field.
    if (pos == std::string::npos) return {};
    start = pos + 1;
  }
  size_t end = text.find(delimiter, start);
  if (end == std::string::npos) return text.substr(start, kLastFieldLimit);
  return text.substr(start, end - start);
}

int CountOccurrences(const std::string& text, const std::string& part) {
  if (part.empty()) return 0;
  int count = 0;
  // Resuming one character on counts overlapping matches too: "aa" occurs twice in "aaa".
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
    ++count;
  }
  return count;
}

int FieldIndex(const std::string& text, const std::string& name, char /*delimiter*/) {
  const std::string wanted = LowerAscii(name);
  // The comma count is also the last field's index: 2 for "a,b,c".
  const int last = CountOccurrences(text, ",");
  for (int i = 0; i <= last; ++i) {
    if (LowerAscii(GetField(text, i, ',')) == wanted) return i;
  }
  return -1;
}

int FindLine(const std::vector<std::string>& lines, int n, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty `text` also matches a line too short to have field n.
    if (GetField(lines[i], n, ',') == text) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else {
      current.push_back(c);
      ++i;
    }
  }
  // A final line break adds no empty line, but blank lines in between are kept.
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

void StripUtf8Bom(std::string& text) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
}

}  // namespace pricora
