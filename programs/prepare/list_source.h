// Where the list to prepare comes from: a file or standard input through
// the file seam, or bytes in memory. A list of 4 GiB or more is refused:
// the compiler cannot read one (positions in a list are 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "buffile/os_services.h"
#include "buffile/status.h"
#include "cli/messages.h"

namespace lexiform::prepare {

// The most bytes a list may have.
inline constexpr std::uint64_t LargestList = 0xFFFFFFFFu;

class ListSource {
 public:
  virtual ~ListSource() = default;
  // Up to `room` bytes into `into`; `got` 0 at the end. 0 or an errno
  // value; EFBIG once more than LargestList bytes came.
  virtual Status Read(std::uint8_t* into, std::size_t room, std::size_t& got) = 0;
};

// A list through the file seam.
class FileListSource : public ListSource {
 public:
  FileListSource() = default;
  FileListSource(const FileListSource&) = delete;
  FileListSource& operator=(const FileListSource&) = delete;
  ~FileListSource() override;

  // Opens `path` ("-": standard input) and tells which file it is; EFBIG
  // at once for a file of more than LargestList bytes.
  Status Open(std::string_view path, FileIdentity& identity);
  Status Read(std::uint8_t* into, std::size_t room, std::size_t& got) override;
  // Closes a file opened by name: 0 or the errno value.
  Status Close();

 private:
  OsHandle handle_ = 0;
  bool owned_ = false;
  std::uint64_t total_ = 0;
};

// A list whose first bytes are read ahead, so that what it is (a hunspell
// dictionary, UTF-8 given as code page 437) can be told before it is taken;
// those bytes are then given out again before the rest.
class ListSourceWithStart : public ListSource {
 public:
  explicit ListSourceWithStart(ListSource& source) : source_(source) {}
  // Reads up to `most` bytes ahead, fewer only at the list's end.
  Status ReadStart(std::size_t most);
  const std::uint8_t* Start() const { return start_.data(); }
  std::size_t StartSize() const { return start_.size(); }
  Status Read(std::uint8_t* into, std::size_t room, std::size_t& got) override;

 private:
  ListSource& source_;
  std::vector<std::uint8_t> start_;
  std::size_t given_ = 0;
};

// A list in memory, given out in parts of at most `part` bytes.
class MemoryListSource : public ListSource {
 public:
  MemoryListSource(const std::uint8_t* bytes, std::size_t size, std::size_t part)
      : bytes_(bytes), size_(size), part_(part) {}
  Status Read(std::uint8_t* into, std::size_t room, std::size_t& got) override;

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t part_;
  std::size_t at_ = 0;
};

}  // namespace lexiform::prepare
