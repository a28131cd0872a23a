#pragma once
// Where a window was when it closed, as Qt's saveGeometry wrote it, read back
// without trusting a byte of it: the settings file is outside input, and a
// place that the screen cannot hold (a 1e9-pixel window, one left off the
// screen, a blob cut short) must never be handed to the window system.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pricora {

// A rectangle in screen pixels; 64 bits so that no sum of saved values can
// overflow.
struct PlaceRect {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const PlaceRect&) const = default;
};

struct SavedWindowPlace {
  PlaceRect frame;     // with the window system's frame
  PlaceRect normal;    // what the window returns to from maximized
  PlaceRect geometry;  // the client area, what the window is given back
  bool maximized = false;
  bool full_screen = false;
};

// The place in `blob` when it is exactly what this program's Qt writes (format
// 3.0: magic number, version, frame, normal geometry, screen, states, screen
// width, geometry; 66 bytes, big-endian); std::nullopt for anything else,
// a blob cut short or with bytes to spare included.
std::optional<SavedWindowPlace> ReadSavedWindowPlace(std::string_view blob);

// Whether the window can go back where it was: every rectangle has a size,
// and the frame and the normal geometry each lie whole inside one of the
// screens' available areas (the desktop less its panels).
bool PlaceFitsScreens(const SavedWindowPlace& place, const std::vector<PlaceRect>& available);

// `size` placed in the middle of `area`, but never above or left of it, so a
// window larger than a small screen keeps its title bar on the screen.
PlaceRect CentredIn(const PlaceRect& area, int64_t width, int64_t height);

}  // namespace pricora
