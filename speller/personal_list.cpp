/*
 * Keeps a word list in step with a Speller: Read loads the file's lines and has the speller accept
 * them, Add takes a new word into both, and Save writes all the lines back through
 * ReplaceFileContents. The lines are held as written, in order, so that saving loses none of them,
 * not even those the speller cannot accept.
 */
#include "speller/personal_list.h"

#include <sys/stat.h>

#include <cerrno>

#include "buffile/os_services.h"
#include "buffile/path_links.h"
#include "speller/file_replacement.h"

namespace lexiform {

namespace {

// The read count is a 16-bit number, so a piece must stay below 0x10000.
constexpr std::uint16_t kReadPiece = 0xF000;
constexpr mode_t kDirectoryMode = 0700;

Status ReadWhole(const std::string& path, std::string& text) {
  const OsFileServices& os = CurrentOsServices();
  OsHandle handle = 0;
  if (Status status = os.Open(path.c_str(), AccessRead, &handle)) return status;
  Status status = 0;
  std::string piece(kReadPiece, '\0');
  for (;;) {
    std::uint16_t got = 0;
    status = os.Read(handle, piece.data(), kReadPiece, &got);
    if (status != 0 || got == 0) break;
    text.append(piece.data(), got);
  }
  const Status closed = os.Close(handle);
  // A failed read outranks a failed close, as it came first.
  return status != 0 ? status : closed;
}

// The directories of `path` that do not exist yet, made from the top down,
// as a user's data directory is made on first use.
Status MakeParents(std::string_view path) {
  std::string_view directory = DirectoryPart(path);
  if (directory.empty()) return 0;
  std::string name(directory);
  // Starts at 1 so that the leading slash of an absolute path is not cut to an empty name. Each
  // later slash is briefly a terminator: "/a/b/" makes "/a", then "/a/b".
  for (std::size_t at = 1; at < name.size(); ++at) {
    if (name[at] != '/') continue;
    name[at] = '\0';
    if (::mkdir(name.c_str(), kDirectoryMode) != 0 && errno != EEXIST) return static_cast<Status>(errno);
    name[at] = '/';
  }
  return 0;
}

}  // namespace

Status PersonalList::Read(Speller& speller) {
  std::string text;
  Status status = ReadWhole(path_, text);
  if (status == ENOENT) return 0;
  if (status != 0) return status;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // Only the line's own CR goes; Save ends every line with LF alone.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    words_.emplace_back(line);
    if (!line.empty()) speller.Accept(DecodeUtf8Word(line));
    start = end + 1;
  }
  return 0;
}

bool PersonalList::Add(std::string_view word, Speller& speller) {
  // A line end inside a word would come back as two words at the next Read.
  if (word.empty() || word.find_first_of("\r\n") != std::string_view::npos) return false;
  if (!speller.Accept(DecodeUtf8Word(word))) return false;
  for (const std::string& known : words_) {
    // Already listed, byte for byte: the call succeeds but leaves changed_ alone, as the file
    // needs no new line.
    if (known == word) return true;
  }
  words_.emplace_back(word);
  changed_ = true;
  return true;
}

Status PersonalList::Save(bool makeDirectory) {
  std::string text;
  for (const std::string& word : words_) text.append(word).push_back('\n');
  if (makeDirectory) {
    if (Status status = MakeParents(path_)) return status;
  }
  Status status = ReplaceFileContents(path_, text);
  // Cleared only on success, so after a failure Changed() still tells of unsaved words.
  if (status == 0) changed_ = false;
  return status;
}

}  // namespace lexiform
