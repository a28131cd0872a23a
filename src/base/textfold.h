#pragma once
// Letter case folded away, for searches that find "Müller" by "MÜLLER": every
// letter that has a lower-case form takes it, in any script, not A to Z only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pricora {

// `utf8` with every letter in lower case. Bytes that are no UTF-8 stay as
// they are, so a text in another encoding still finds itself.
std::string FoldCase(std::string_view utf8);

// How many characters `utf8` holds; nothing when it is not well-formed UTF-8
// (a byte that starts no sequence, a sequence cut short or too long, a
// surrogate or a code point beyond Unicode), as FoldCase reads it.
std::optional<size_t> Utf8Length(std::string_view utf8);

// Whether `text` contains `part` with the case of every letter ignored.
bool ContainsFolded(std::string_view text, std::string_view part);

}  // namespace pricora
