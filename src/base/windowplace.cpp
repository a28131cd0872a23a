/*
 * Decodes the fixed-length record of a window's last place and judges whether that place fits the
 * screens there are now. ReadSavedWindowPlace checks the length first, because the reader beneath
 * it advances through the bytes without a bounds test. Decoding vouches for the layout and the two
 * state bytes only; sizes and positions are judged by PlaceFitsScreens, so a decoded place has to
 * pass through it before use.
 */
#include "base/windowplace.h"

#include <algorithm>

namespace pricora {

namespace {

constexpr uint32_t kMagic = 0x1D9D0CB;
// One term per field, in the order ReadSavedWindowPlace reads them; a read added or dropped there
// has to change this sum too.
constexpr size_t kFormat3Size = 4 + 2 + 2 + 16 + 16 + 4 + 1 + 1 + 4 + 16;

class BigEndianReader {
 public:
  explicit BigEndianReader(std::string_view bytes) : bytes_(bytes) {}
  // The caller keeps the total read within the bytes given. The first byte is the highest: 00 03
  // gives 0 * 256 + 3 = 3.
  uint64_t Unsigned(size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
      value = value << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
    }
    at_ += size;
    return value;
  }
  // The cast through 32 bits restores the sign: FF FF FF F8 becomes -8, as for a window left of
  // the origin.
  int64_t Signed32() { return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(4))); }
  // Qt writes a rectangle as its left, top, right and bottom pixel, both
  // ends included.
  PlaceRect Rect() {
    const int64_t left = Signed32();
    const int64_t top = Signed32();
    const int64_t right = Signed32();
    const int64_t bottom = Signed32();
    // Since both ends are included, left 0 and right 1919 make a width of 1920; a right one less
    // than left makes 0, which HasSize turns down.
    return {left, top, right - left + 1, bottom - top + 1};
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Shared edges count as inside, so a window that fills its area exactly passes.
bool Inside(const PlaceRect& inner, const PlaceRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool HasSize(const PlaceRect& r) { return r.width > 0 && r.height > 0; }

// A rectangle that straddles two areas lies in neither and fails, as does any rectangle when there
// are no areas.
bool InsideOne(const PlaceRect& r, const std::vector<PlaceRect>& areas) {
  return std::any_of(areas.begin(), areas.end(),
                     [&](const PlaceRect& area) { return Inside(r, area); });
}

}  // namespace

std::optional<SavedWindowPlace> ReadSavedWindowPlace(std::string_view blob) {
  if (blob.size() != kFormat3Size) return std::nullopt;
  BigEndianReader in(blob);
  if (in.Unsigned(4) != kMagic) return std::nullopt;
  if (in.Unsigned(2) != 3 || in.Unsigned(2) != 0) return std::nullopt;
  SavedWindowPlace place;
  place.frame = in.Rect();
  place.normal = in.Rect();
  in.Signed32();  // the screen's number: screens come and go between runs
  const uint64_t maximized = in.Unsigned(1);
  const uint64_t full_screen = in.Unsigned(1);
  if (maximized > 1 || full_screen > 1) return std::nullopt;
  place.maximized = maximized == 1;
  place.full_screen = full_screen == 1;
  in.Signed32();  // the screen's width, which the areas given to the check replace
  place.geometry = in.Rect();
  return place;
}

bool PlaceFitsScreens(const SavedWindowPlace& place, const std::vector<PlaceRect>& available) {
  if (!HasSize(place.frame) || !HasSize(place.normal) || !HasSize(place.geometry)) return false;
  // The client area lies within the frame, or the blob contradicts itself.
  if (!Inside(place.geometry, place.frame)) return false;
  return InsideOne(place.frame, available) && InsideOne(place.normal, available);
}

PlaceRect CentredIn(const PlaceRect& area, int64_t width, int64_t height) {
  // In an area 1000 wide, a window of 800 starts 100 in; one of 1200 would start at -100, which
  // becomes 0.
  return {area.x + std::max<int64_t>(0, (area.width - width) / 2),
          area.y + std::max<int64_t>(0, (area.height - height) / 2), width, height};
}

}  // namespace pricora
