#include "base/textfold.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace pricora {

namespace {

// The C library's Unicode letter table, through a locale object of our own,
// so that neither the program's locale nor another thread's is touched.
// Where no UTF-8 locale exists, A to Z are still folded.
locale_t Utf8Locale() {
  static const locale_t locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (locale_t made = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr))) {
        return made;
      }
    }
    return static_cast<locale_t>(nullptr);
  }();
  return locale;
}

// The code point at `i`, and its length in `len`; -1 for a byte that starts
// no well-formed sequence (its length is then 1).
int32_t Decode(std::string_view s, size_t i, size_t& len) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  len = 1;
  if (c < 0x80) return c;
  int need = 0;
  int32_t cp = 0;
  int32_t least = 0;
  if ((c & 0xE0) == 0xC0) {
    need = 1, cp = c & 0x1F, least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    need = 2, cp = c & 0x0F, least = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    need = 3, cp = c & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (i + static_cast<size_t>(need) >= s.size()) return -1;
  for (int k = 1; k <= need; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  len = static_cast<size_t>(need) + 1;
  return cp;
}

void Encode(int32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string FoldCase(std::string_view utf8) {
  const locale_t locale = Utf8Locale();
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
      ++i;
      continue;
    }
    size_t len = 1;
    const int32_t cp = Decode(utf8, i, len);
    if (cp < 0 || locale == nullptr) {
      out.append(utf8.substr(i, len));
    } else {
      const wint_t lower = towlower_l(static_cast<wint_t>(cp), locale);
      // A lower case of another length in UTF-8 is fine: the text is made anew.
      Encode(static_cast<int32_t>(lower), out);
    }
    i += len;
  }
  return out;
}

std::optional<size_t> Utf8Length(std::string_view utf8) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++characters) {
    size_t len = 1;
    if (Decode(utf8, i, len) < 0) return std::nullopt;
    i += len;
  }
  return characters;
}

bool ContainsFolded(std::string_view text, std::string_view part) {
  return FoldCase(text).find(FoldCase(part)) != std::string::npos;
}

}  // namespace pricora
