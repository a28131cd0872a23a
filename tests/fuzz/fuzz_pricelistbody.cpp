// The check a fetched body passes before it may replace a price list's copy:
// whatever arrives, NotAPriceList gives one of its three reasons or none, and
// gives "a web page" exactly when the body opens, after any run of spaces, tabs,
// line ends and byte-order marks, with "<" and then an ASCII letter, "!" or "?".
// What comes before or after that opening does not change the verdict.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "online/fetch.h"

namespace {

constexpr std::string_view kEmpty = "the answer was empty";
constexpr std::string_view kNoText = "the answer is no text";
constexpr std::string_view kWebPage = "the answer is a web page, not a price list";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The verdict worked out another way: blanks and marks are peeled off in
// alternation (a run of blanks, then one mark) until neither is left.
std::optional<std::string> Expected(std::string_view body) {
  if (body.empty()) return std::string(kEmpty);
  if (body.find('\0') != std::string_view::npos) return std::string(kNoText);
  std::string_view rest = body;
  for (;;) {
    const size_t text = rest.find_first_not_of(" \t\r\n");
    rest.remove_prefix(text == std::string_view::npos ? rest.size() : text);
    if (rest.substr(0, kByteOrderMark.size()) != kByteOrderMark) break;
    rest.remove_prefix(kByteOrderMark.size());
  }
  if (rest.size() >= 2 && rest[0] == '<' &&
      (IsAsciiLetter(rest[1]) || rest[1] == '!' || rest[1] == '?')) {
    return std::string(kWebPage);
  }
  return std::nullopt;
}

std::optional<std::string> Verdict(std::string_view body) {
  std::optional<std::string> reason = pricora::NotAPriceList(body);
  // One of the three reasons the contract names, word for word.
  if (reason) FUZZ_CHECK(*reason == kEmpty || *reason == kNoText || *reason == kWebPage);
  return reason;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Straight from libFuzzer's buffer, which ends where the input ends: a read
  // past the body is caught.
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> verdict = Verdict(body);
  FUZZ_CHECK(verdict == Expected(body));

  if (!body.empty()) {
    // Blanks and a mark in front change nothing; nor does text after a page's opening.
    FUZZ_CHECK(Verdict(" \r\n\t" + std::string(kByteOrderMark) + std::string(body)) == verdict);
    if (verdict == kWebPage) FUZZ_CHECK(Verdict(std::string(body) + "<html>") == kWebPage);
  }
  // Any body as a part of a web page is a web page unless it holds a NUL byte.
  const std::string page = "<!DOCTYPE html><pre>" + std::string(body);
  FUZZ_CHECK(Verdict(page) == (body.find('\0') == std::string::npos ? kWebPage : kNoText));
  return 0;
}
