/*
 * Checks the SHA-256 helpers. The same data is hashed from memory and from a file, and both must
 * give the same lower-case hex text; a path that cannot be read as a file gives std::nullopt.
 * Sha256Equal ignores case, but refuses malformed digests even when the two are identical.
 */
#include "online/crypto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/sandbox.h"

namespace pricora {
namespace {

namespace fs = std::filesystem;

// Published SHA-256 test vectors.
TEST(Crypto, Sha256OfTextsAndFiles) {
  struct Case {
    std::string data;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  test_support::TempDir temp("crypto");
  for (const Case& c : cases) {
    EXPECT_EQ(Sha256Hex(c.data), c.digest) << c.data.size() << " bytes";
    const fs::path file = temp.path() / "data.bin";
    // The unnamed stream closes at the end of the statement, so all bytes are on disk before the
    // file is hashed. Opening also empties what the previous case left.
    std::ofstream(file, std::ios::binary) << c.data;
    EXPECT_EQ(Sha256FileHex(file.string()), std::optional<std::string>(c.digest));
  }
  EXPECT_EQ(Sha256FileHex((temp.path() / "missing").string()), std::nullopt);
  EXPECT_EQ(Sha256FileHex(temp.path().string()), std::nullopt);  // a folder
}

TEST(Crypto, DigestComparison) {
  const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  std::string upper = abc;
  // toupper is only defined for unsigned char values and EOF, hence the inner cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string a, b;
    bool equal;
  };
  // The third row differs from abc in its last digit alone, e for d, so a comparison that stopped
  // early would miss it.
  const Case cases[] = {
      {abc, abc, true},
      {abc, upper, true},
      {abc, abc.substr(0, 63) + "e", false},
      {"", "", false},                                      // no digest set is no match
      {abc.substr(0, 63), abc.substr(0, 63), false},        // cut off
      {abc + "00", abc + "00", false},                      // too long
      {std::string(64, 'g'), std::string(64, 'g'), false},  // not hex
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256Equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace pricora
