#include "programs/prepare/list_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace lexiform::prepare {

namespace {

// The most one read service call takes.
constexpr std::uint16_t kReadPiece = 0xF000;
constexpr OsHandle kStandardInput = 0;

}  // namespace

FileListSource::~FileListSource() { Close(); }

Status FileListSource::Open(std::string_view path, FileIdentity& identity) {
  const OsFileServices& os = CurrentOsServices();
  if (path == StandardStreamOperand) {
    handle_ = kStandardInput;
  } else {
    const std::string name(path);
    if (Status status = os.Open(name.c_str(), AccessRead, &handle_)) return status;
    owned_ = true;
  }
  if (Status status = os.Identify(handle_, &identity)) return status;
  // A file tells its size; a pipe does not, and is counted as it is read.
  std::uint32_t size = 0;
  std::uint32_t start = 0;
  const Status sized = os.Seek(handle_, SeekFromEnd, 0, &size);
  // Back to the start even when the size is not known: a directory's end
  // lies past what a position can hold, and reading there fails otherwise.
  const Status rewound = os.Seek(handle_, SeekFromStart, 0, &start);
  if (sized == EOVERFLOW && identity.Type == FileType::Regular) return EFBIG;
  // Read from the end, the list would be empty.
  if (sized == 0 && rewound != 0) return rewound;
  return 0;
}

Status FileListSource::Read(std::uint8_t* into, std::size_t room, std::size_t& got) {
  const OsFileServices& os = CurrentOsServices();
  got = 0;
  while (got < room) {
    const auto piece = static_cast<std::uint16_t>(std::min<std::size_t>(kReadPiece, room - got));
    std::uint16_t n = 0;
    if (Status status = os.Read(handle_, into + got, piece, &n)) return status;
    if (n == 0) break;
    got += n;
    total_ += n;
    if (total_ > LargestList) return EFBIG;
  }
  return 0;
}

Status FileListSource::Close() {
  if (!owned_) return 0;
  owned_ = false;
  return CurrentOsServices().Close(handle_);
}

Status MemoryListSource::Read(std::uint8_t* into, std::size_t room, std::size_t& got) {
  got = std::min({room, part_, size_ - at_});
  if (got != 0) std::memcpy(into, bytes_ + at_, got);
  at_ += got;
  return 0;
}

Status ListSourceWithStart::ReadStart(std::size_t most) {
  start_.resize(most);
  std::size_t have = 0;
  while (have < most) {
    std::size_t got = 0;
    if (Status status = source_.Read(start_.data() + have, most - have, got)) {
      start_.resize(have);
      return status;
    }
    if (got == 0) break;
    have += got;
  }
  start_.resize(have);
  return 0;
}

Status ListSourceWithStart::Read(std::uint8_t* into, std::size_t room, std::size_t& got) {
  if (given_ < start_.size()) {
    got = std::min(room, start_.size() - given_);
    std::memcpy(into, start_.data() + given_, got);
    given_ += got;
    if (given_ == start_.size()) {
      // Given out: its room goes back.
      std::vector<std::uint8_t>().swap(start_);
      given_ = 0;
    }
    return 0;
  }
  return source_.Read(into, room, got);
}

}  // namespace lexiform::prepare
