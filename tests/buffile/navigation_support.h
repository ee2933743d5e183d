// Shared pieces of the tests of moving around in a block being read: the
// small files the line cases are stated on, a block reading one of them,
// and the loop over every capacity and every way of reaching an offset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "buffile/buf_navigation.h"
#include "buffile/file_block.h"
#include "tests/support/fake_os.h"
#include "tests/support/test_block.h"

namespace lexiform::testing {

// Line starts 0, 4, 8, 12.
inline const std::string kFourLines = "ab\r\ncd\r\nef\r\ngh";
inline const std::string kTwoLines = "ab\r\ncd\r\n";
// A CR without LF: line starts 0, 3, 7.
inline const std::string kLoneCr = "ab\rcd\r\nef";
inline const std::string kCrOnly = "a\rb\rc";
inline const std::string kNoLineEnd = "abc";
inline const std::string kEndsInCr = "ab\r";
inline const std::string kLfAfterLetter = "ab\nc";
inline const std::string kEmpty;

enum class Terminator { CrLf, CrAlone };

inline const char* Name(Terminator terminator) {
  return terminator == Terminator::CrLf ? "CR LF" : "CR alone";
}

inline void Use(Terminator terminator) {
  SetLineEnd(DefaultLineEndFirst,
             terminator == Terminator::CrLf ? DefaultLineEndSecond : 0);
}

// How a case reaches its starting offset: by reading forward from the
// start, so that the buffer loads are aligned to the capacity, or by
// BufSeekRead on a fresh block, so that they start at the offset itself.
enum class Approach { Reading, Seeking };

inline const char* Name(Approach approach) {
  return approach == Approach::Reading ? "reading" : "seeking";
}

// A block of the given capacity reading `content`.
class Reader {
 public:
  Reader(const std::string& content, std::uint16_t capacity)
      : block_(capacity) {
    os_.SetFile("f", content);
    EXPECT_EQ(OpenBlock(block_, "f", 0), 0);
  }

  FileBlock* get() { return block_.get(); }
  FileBlock* operator->() { return block_.get(); }
  FakeOs& Os() { return os_; }

  void MoveTo(std::uint32_t offset, Approach approach) {
    if (approach == Approach::Seeking) {
      ASSERT_EQ(BufSeekRead(get(), SeekFromStart,
                            static_cast<std::uint16_t>(offset & 0xFFFF),
                            static_cast<std::uint16_t>(offset >> 16)),
                0);
      return;
    }
    std::uint8_t byte = 0;
    for (std::uint32_t i = 0; i < offset; ++i) {
      ASSERT_EQ(BufGetChar(get(), &byte), 0) << "reading to offset " << offset;
    }
  }

  std::uint32_t ReadPos() {
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    EXPECT_EQ(BufReadPos(get(), &low, &high), 0);
    return JoinHalves(low, high);
  }

 private:
  FakeOs os_;
  TestBlock block_;
};

// Runs `check(capacity, approach)` for every test capacity and both ways
// of reaching an offset.
template <typename Check>
void ForEachSetting(Check check) {
  for (std::uint16_t capacity : TestCapacities()) {
    for (Approach approach : {Approach::Reading, Approach::Seeking}) {
      SCOPED_TRACE(::testing::Message() << "capacity " << capacity << ", "
                                        << Name(approach));
      check(capacity, approach);
    }
  }
}

}  // namespace lexiform::testing
