#pragma once
// Pictures compiled into the program as bare pixels: the window icon, rendered
// from the program's own logo at build time (cmake/embed_files.cmake).
#include <cstddef>

namespace pricora {

struct EmbeddedImage {
  int px;                      // width and height
  const unsigned char* bytes;  // px * px pixels, 32-bit ARGB in the machine's order, row by row
  std::size_t size;            // in bytes
};

// The program's logo as a window icon, at 16, 24, 32 and 48 pixels.
extern const EmbeddedImage kWindowIcon[];
extern const int kWindowIconCount;

}  // namespace pricora
