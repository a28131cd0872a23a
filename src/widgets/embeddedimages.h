#pragma once
// Pictures compiled into the program as PNG bytes: the window icon, rendered
// from the program's own logo at build time (cmake/embed_files.cmake).
#include <cstddef>

namespace pricora {

struct EmbeddedImage {
  int px;                      // width and height
  const unsigned char* bytes;  // the PNG file
  std::size_t size;
};

// The program's logo as a window icon, at 16, 24, 32, 48 and 256 pixels.
extern const EmbeddedImage kWindowIcon[];
extern const int kWindowIconCount;

}  // namespace pricora
