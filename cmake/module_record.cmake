# Writes a header recording one module as this build made it: its file name,
# its size and its SHA-256, for the loader to check before it loads the file.
# -DMODULE=path of the built module  -DOUTPUT=header  -DNAME=C++ constant
# -DWHAT=the module in the user's words
file(SIZE "${MODULE}" size)
file(SHA256 "${MODULE}" digest)
get_filename_component(file "${MODULE}" NAME)
set(text "// Made by the build from ${file}; do not edit.
#pragma once
#include \"platform/module.h\"

namespace pricora {
inline constexpr ModuleRecord ${NAME}{\"${file}\", \"${WHAT}\", ${size}u,
                                     \"${digest}\"};
}  // namespace pricora
")
# Unchanged text leaves the header's time alone, so nothing is rebuilt for it.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
