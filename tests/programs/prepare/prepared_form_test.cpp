// Which existing files count as prepared lists, the only ones
// lexiform-prepare replaces without --force.
#include "programs/prepare/prepared_form.h"

#include <gtest/gtest.h>

#include <string>

namespace lexiform::prepare {
namespace {

bool Prepared(const std::string& bytes) {
  return LooksPrepared(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                       bytes.size());
}

TEST(PreparedForm, WholeFiles) {
  const struct {
    const char* what;
    std::string bytes;
    bool prepared;
  } cases[] = {
      {"words in order, CR LF", "a\r\nant\r\nb\r\nbee\r\n", true},
      {"accented and high bytes", "a\r\n\x82t\x82\r\nz\r\n", true},
      {"a word of 30 bytes", "a\r\n" + std::string(30, 'b') + "\r\n", true},
      {"a word of 31 bytes", "a\r\n" + std::string(31, 'b') + "\r\n", false},
      {"LF line ends", "a\nant\n", false},
      {"CR alone", "a\rant\r", false},
      {"the last line without its line end", "a\r\nant", false},
      {"a CR without its LF at the end", "a\r\nant\r", false},
      {"a capital", "a\r\nAnt\r\n", false},
      {"out of order", "b\r\na\r\n", false},
      {"a word twice", "a\r\na\r\n", false},
      {"an empty line", "a\r\n\r\nb\r\n", false},
      {"a NUL byte", std::string("a\r\nb\0c\r\n", 8), false},
      {"a tab", "a\r\nb\tc\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Prepared(c.bytes), c.prepared);
  }
}

// A window that ends inside the file: the cut-off piece of a line is
// held to the same bytes and length, its line end not asked for.
TEST(PreparedForm, AWindowCutsTheLastLine) {
  const std::string bytes = "a\r\nant\r\nbee\r\n";
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t count = 1; count < bytes.size(); ++count) {
    SCOPED_TRACE(count);
    EXPECT_TRUE(LooksPrepared(data, count, bytes.size() + 100));
  }
  const std::string longPiece = "a\r\n" + std::string(31, 'b');
  EXPECT_FALSE(LooksPrepared(reinterpret_cast<const std::uint8_t*>(longPiece.data()),
                             longPiece.size(), longPiece.size() + 100));
}

}  // namespace
}  // namespace lexiform::prepare
