#include "base/inifile.h"

#include <sstream>

namespace pricora {

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Qt writes a string with characters that mean something in INI between
// double quotes, and escapes a quote, a backslash and control characters.
std::string Unescaped(const std::string& raw) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '\\' && i + 1 < raw.size()) {
      const char next = raw[++i];
      switch (next) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        default: out += next; break;
      }
    } else if (c == ';' && !quoted) {
      break;  // a comment
    } else {
      out += c;
    }
  }
  return quoted ? out : Trim(out);
}

}  // namespace

std::optional<std::string> IniValue(const std::string& text, const std::string& group,
                                    const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  bool in_group = false;
  std::optional<std::string> found;
  while (std::getline(lines, line)) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      in_group = trimmed.substr(1, trimmed.size() - 2) == group;
      continue;
    }
    const size_t equals = trimmed.find('=');
    if (!in_group || equals == std::string::npos) continue;
    // The last of several equal keys is the one Qt keeps.
    if (Trim(trimmed.substr(0, equals)) == key) found = Unescaped(trimmed.substr(equals + 1));
  }
  return found;
}

}  // namespace pricora
