// Fuzz target: BufReadLine on arbitrary file bytes, at arbitrary buffer
// capacities and line limits, against a plain model of the line rules that
// walks the file byte by byte with no buffer at all.
//
// Input: two bytes choose the buffer's capacity (1 to 512), one byte the
// line limit `Max` (1 to 255); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "buffile/file_block.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/fake_os.h"

namespace {

using lexiform::Status;

constexpr std::size_t kHeaderBytes = 3;
constexpr unsigned kMaxCapacity = 512;
constexpr unsigned kLargestMax = 255;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kEndMark = 0x1A;
// The name of the file in the fake, as the facility takes names: a length
// byte, the characters, a NUL.
constexpr std::uint8_t kName[] = {2, 'i', 'n', 0};

struct ModelLine {
  Status status;
  std::vector<std::uint8_t> bytes;
};

// The end of the data met while a line is read: a last 0x1A is dropped,
// and what is left is the last line, or nothing at all.
ModelLine AtEnd(std::vector<std::uint8_t> line) {
  if (!line.empty() && line.back() == kEndMark) line.pop_back();
  Status status = line.empty() ? lexiform::BufStatusEof : Status{0};
  return {status, line};
}

// One line: up to `max` bytes, ended by CR, CR LF or the end of the data.
ModelLine ModelReadLine(const std::uint8_t* file, std::size_t size, std::size_t& at,
                        int max) {
  std::vector<std::uint8_t> line;
  for (;;) {
    if (static_cast<int>(line.size()) >= max) return {0, line};
    if (at == size) return AtEnd(line);
    std::uint8_t byte = file[at++];
    if (byte == kCr) {
      if (at == size) return AtEnd(line);
      if (file[at] == kLf) ++at;
      return {0, line};
    }
    line.push_back(byte);
  }
}

void CheckReadState(lexiform::FileBlock* block, std::uint16_t blockSize) {
  FUZZ_CHECK(block->BlockSize == blockSize);
  FUZZ_CHECK(block->Pos >= lexiform::FileBlockHeaderSize && block->Pos <= blockSize);
  FUZZ_CHECK(block->DataCount <= blockSize - lexiform::FileBlockHeaderSize);
  FUZZ_CHECK(block->Remaining ==
             lexiform::FileBlockHeaderSize + block->DataCount - block->Pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  unsigned capacity = 1 + (data[0] | data[1] << 8) % kMaxCapacity;
  int max = 1 + data[2] % kLargestMax;
  const std::uint8_t* file = data + kHeaderBytes;
  std::size_t fileSize = size - kHeaderBytes;

  lexiform::testing::FakeOs os;
  os.SetFile("in", lexiform::testing::Bytes(file, file + fileSize));
  // Exactly the sizes asked for, so that a byte out of bounds is caught.
  auto blockSize = static_cast<std::uint16_t>(lexiform::FileBlockHeaderSize + capacity);
  std::vector<std::uint8_t> memory(blockSize);
  auto* block = reinterpret_cast<lexiform::FileBlock*>(memory.data());
  FUZZ_CHECK(lexiform::BufOpen(kName, 0, block, blockSize) == 0);
  std::vector<std::uint8_t> line(1 + static_cast<std::size_t>(max));

  // A limit of zero reads nothing.
  FUZZ_CHECK(lexiform::BufReadLine(block, line.data(), 0) == 0);
  FUZZ_CHECK(line[0] == 0);

  std::size_t at = 0;
  // Every line but the last consumes at least one byte.
  for (std::size_t calls = 0; calls <= fileSize + 1; ++calls) {
    ModelLine expected = ModelReadLine(file, fileSize, at, max);
    Status status = lexiform::BufReadLine(block, line.data(), static_cast<std::int16_t>(max));
    CheckReadState(block, blockSize);
    FUZZ_CHECK(status == expected.status);
    FUZZ_CHECK(line[0] == expected.bytes.size());
    for (std::size_t i = 0; i < expected.bytes.size(); ++i) {
      FUZZ_CHECK(line[1 + i] == expected.bytes[i]);
    }
    if (expected.status == lexiform::BufStatusEof) {
      // And the end stays the end.
      FUZZ_CHECK(lexiform::BufReadLine(block, line.data(), static_cast<std::int16_t>(max)) ==
                 lexiform::BufStatusEof);
      FUZZ_CHECK(line[0] == 0);
      FUZZ_CHECK(lexiform::BufClose(block) == 0);
      return 0;
    }
  }
  FUZZ_CHECK(!"the reader never reached the end of the file");
  return 0;
}
