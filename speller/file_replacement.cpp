#include "speller/file_replacement.h"

#include <algorithm>
#include <cerrno>

#include "buffile/os_services.h"
#include "buffile/replace_file.h"

namespace lexiform {

namespace {

constexpr std::size_t kWritePiece = 0xF000;
constexpr char kNotAFile[] = "is a pipe or socket, not a file";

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

// A refusal of the facility's own has no code of the system: the name
// cannot take the file.
Status CodeOf(const ReplacedFile& file) {
  return file.FailureCode() != 0 ? file.FailureCode() : EINVAL;
}

}  // namespace

Status ReplaceFileContents(std::string_view path, std::string_view bytes) {
  if (path.empty()) return ENOENT;
  ReplaceRules rules;
  rules.StreamRefusal = kNotAFile;
  ReplacedFile file;
  if (!file.Begin(path, rules)) return CodeOf(file);
  if (Status status = WriteAll(CurrentOsServices(), file.Handle(), bytes)) {
    file.Abandon();
    return status;
  }
  return file.Commit() ? 0 : CodeOf(file);
}

}  // namespace lexiform
