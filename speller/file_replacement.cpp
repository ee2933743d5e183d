#include "speller/file_replacement.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "buffile/os_services.h"
#include "buffile/path_links.h"

namespace lexiform {

namespace {

// The new file's name before CreateUnique makes it unique; a leading dot
// keeps it out of plain listings.
constexpr char kNewFilePrefix[] = ".lexiform-";
constexpr std::size_t kWritePiece = 0xF000;

Status WriteAll(const OsFileServices& os, OsHandle handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto piece = static_cast<std::uint16_t>(std::min(bytes.size(), kWritePiece));
    std::uint16_t put = 0;
    if (Status status = os.Write(handle, bytes.data(), piece, &put)) return status;
    if (put == 0) return BufStatusShortWrite;
    bytes.remove_prefix(put);
  }
  return 0;
}

}  // namespace

Status ReplaceFileContents(std::string_view path, std::string_view bytes) {
  const OsFileServices& os = CurrentOsServices();
  if (path.empty()) return ENOENT;
  LinkEnd end;
  if (Status status = FollowLinks(path, end)) return status;
  if (end.Exists && end.Identity.Type != FileType::Regular) return EINVAL;
  if (end.Exists) {
    // Replacing a file that may not be written would get round its
    // permissions.
    if (Status status = os.MayWrite(end.Path.c_str())) return status;
  }
  std::string name = std::string(DirectoryPart(end.Path)) + kNewFilePrefix + UniqueNameMark;
  OsHandle handle = 0;
  if (Status status = os.CreateUnique(name.data(), &handle)) return status;
  Status status = end.Exists ? os.SetPermissions(handle, end.Identity.Permissions) : 0;
  if (status == 0) status = WriteAll(os, handle, bytes);
  const Status closed = os.Close(handle);
  if (status == 0) status = closed;
  if (status == 0) status = os.Rename(name.c_str(), end.Path.c_str());
  if (status != 0) os.Remove(name.c_str());
  return status;
}

}  // namespace lexiform
