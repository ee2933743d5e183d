#include "programs/prepare/input_bytes.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

#include "buffile/os_services.h"

namespace lexiform::prepare {

namespace {

// The most one read service call takes.
constexpr std::uint16_t kReadPiece = 0xF000;
constexpr OsHandle kStandardInput = 0;
// Room added when a list of unknown size (a pipe) outgrows its buffer.
constexpr std::size_t kFirstRoom = 1 << 20;
constexpr std::uint64_t kLargestList = std::numeric_limits<std::uint32_t>::max() - (1u << 16);

Status ReadAll(OsHandle handle, std::size_t spare, std::vector<std::uint8_t>& bytes,
               std::size_t& listBytes, FileIdentity& identity) {
  const OsFileServices& os = CurrentOsServices();
  if (Status status = os.Identify(handle, &identity)) return status;
  // A file tells its size; a pipe does not, and the buffer grows.
  std::size_t room = kFirstRoom;
  std::uint32_t size = 0;
  std::uint32_t start = 0;
  // Back to the start even when the size is not known: a directory's end
  // lies past what a position can hold, and reading there fails otherwise.
  const Status sized = os.Seek(handle, SeekFromEnd, 0, &size);
  const Status rewound = os.Seek(handle, SeekFromStart, 0, &start);
  // Read from the end, the list would be empty.
  if (sized == 0 && rewound != 0) return rewound;
  if (sized == 0) room = static_cast<std::size_t>(size) + 1;
  bytes.resize(room + spare);
  std::size_t got = 0;
  for (;;) {
    if (got == room) {
      if (room >= kLargestList) return EFBIG;
      room += room / 2;
      bytes.resize(room + spare);
    }
    const auto piece = static_cast<std::uint16_t>(std::min<std::size_t>(kReadPiece, room - got));
    std::uint16_t n = 0;
    Status status = os.Read(handle, bytes.data() + got, piece, &n);
    if (status != 0) return status;
    if (n == 0) break;
    got += n;
  }
  if (got > kLargestList) return EFBIG;
  listBytes = got;
  bytes.resize(got + spare);
  return 0;
}

}  // namespace

Status ReadInput(std::string_view path, std::size_t spare, std::vector<std::uint8_t>& bytes,
                 std::size_t& listBytes, FileIdentity& identity) {
  const OsFileServices& os = CurrentOsServices();
  if (path == StandardStreamName) {
    return ReadAll(kStandardInput, spare, bytes, listBytes, identity);
  }
  OsHandle handle = 0;
  std::string name(path);
  Status status = os.Open(name.c_str(), AccessRead, &handle);
  if (status != 0) return status;
  status = ReadAll(handle, spare, bytes, listBytes, identity);
  Status closed = os.Close(handle);
  return status != 0 ? status : closed;
}

}  // namespace lexiform::prepare
