#pragma once
// Reads one value of the window's settings file (an INI file as Qt writes it)
// without Qt, for the command-line program, which honours some of the
// window's choices.
#include <optional>
#include <string>

namespace pricora {

// The value of `key` in the section `[group]` of the INI text, with Qt's
// quoting and backslash escapes undone; nothing when it is not there.
std::optional<std::string> IniValue(const std::string& text, const std::string& group,
                                    const std::string& key);

}  // namespace pricora
