# Writes a C++ source that holds files as byte arrays, for the program's
# window icon rendered at build time from its own logo (its bare pixels, so
# the arrays are aligned for 32-bit reads).
#   cmake -DOUTPUT=out.cpp -DNAME=kWindowIcon -DFILES="a.argb;b.argb" -DSIZES="16;24" -P embed_files.cmake
# OUTPUT gets NAME[]: one EmbeddedImage {px, bytes, size} per file, in order.
set(text "// Made at build time by cmake/embed_files.cmake from the pictures rendered\n")
string(APPEND text "// from the program's own logo: not to be edited.\n")
string(APPEND text "#include \"widgets/embeddedimages.h\"\n\nnamespace pricora {\n\nnamespace {\n\n")
set(entries "")
set(index 0)
list(LENGTH FILES count)
foreach(file IN LISTS FILES)
  list(GET SIZES ${index} px)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR bytes "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${hex}")
  string(APPEND text "alignas(4) const unsigned char kBytes${index}[] = {${array}};\n")
  string(APPEND entries "    {${px}, kBytes${index}, ${bytes}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND text "\n}  // namespace\n\nconst EmbeddedImage ${NAME}[] = {\n${entries}};\n")
string(APPEND text "const int ${NAME}Count = ${count};\n\n}  // namespace pricora\n")
file(WRITE ${OUTPUT} "${text}")
