// The window's remembered place, as the settings file holds it: whatever the
// bytes, reading them never fails unsafely, and a place said to fit lies
// whole on one of the screens, so the window is never given a size or a
// position the screens cannot hold. The first 16 bytes (when there are 82 or
// more) describe one or two screens; the rest is the saved blob.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/windowplace.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace pricora;

bool Inside(const PlaceRect& r, const PlaceRect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

int16_t Read16(const uint8_t* p) { return static_cast<int16_t>(p[0] << 8 | p[1]); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PlaceRect> screens = {{0, 0, 1280, 900}};
  std::string_view blob(reinterpret_cast<const char*>(data), size);
  if (size >= 82) {
    screens.clear();
    for (int i = 0; i < 2; ++i) {
      const uint8_t* s = data + 8 * i;
      screens.push_back({Read16(s), Read16(s + 2), Read16(s + 4) & 0x3fff, Read16(s + 6) & 0x3fff});
    }
    blob.remove_prefix(16);
  }
  const auto place = ReadSavedWindowPlace(blob);
  if (place && PlaceFitsScreens(*place, screens)) {
    FUZZ_CHECK(place->frame.width > 0 && place->frame.height > 0);
    FUZZ_CHECK(place->geometry.width > 0 && place->geometry.height > 0);
    bool on_one = false;
    for (const PlaceRect& area : screens) on_one = on_one || Inside(place->frame, area);
    FUZZ_CHECK(on_one);
    FUZZ_CHECK(Inside(place->geometry, place->frame));
  }
  // The first-start place is never above or left of the screen.
  for (const PlaceRect& area : screens) {
    const PlaceRect centred = CentredIn(area, 900, 600);
    FUZZ_CHECK(centred.x >= area.x && centred.y >= area.y);
    if (area.width >= 900 && area.height >= 600) FUZZ_CHECK(Inside(centred, area));
  }
  return 0;
}
