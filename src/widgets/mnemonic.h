#pragma once
// Captions may carry a keyboard mnemonic the Qt way: "&Fetch" underlines the F
// and Alt+F presses it; "&&" stands for a literal ampersand. Code that compares
// captions compares the text a user reads, without the marker.
#include <QString>

namespace pricora {

// "Das&hboard" -> "Dashboard", "R&&D" -> "R&D".
inline QString StripMnemonic(const QString& caption) {
  QString plain;
  plain.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) plain += caption[++i];
      continue;
    }
    plain += caption[i];
  }
  return plain;
}

}  // namespace pricora
