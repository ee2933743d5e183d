#include "library/dictionary_load.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "dictionary/reader/dictionary_file.h"
#include "dictionary/reader/index_check.h"
#include "dictionary/reader/record_stream.h"
#include "library/boundary.h"
#include "wordlist/file_name.h"

namespace lexiform::library {

namespace {

constexpr char kMemoryName[] = "lexiform-dictionary";
constexpr char kMemoryShown[] = "memory";
constexpr char kOwnDescriptors[] = "/proc/self/fd/";

int Damaged(const ReadOutcome& outcome, std::string& reason) {
  reason = DescribeProblem(outcome.Problem);
  return LEXIFORM_EDAMAGED;
}

int Failed(Status status, int code, std::string& reason) {
  reason = TextOfStatus(status);
  return CodeOfStatus(status, code);
}

// Decodes every record of the open file into `table` while the index
// check notes them.
int ReadRecords(DictionaryFile& file, WordTable& table, std::string& reason) {
  RecordStream stream(file.Block());
  stream.Start(FirstRecordOffset, true);
  IndexCheck check(file.Index());
  RecordStream::Step step;
  while ((step = stream.Next()) == RecordStream::Step::Record) {
    check.Note(stream.Record());
    table.Add(stream.Record().Word.View());
  }
  if (step == RecordStream::Step::Failed) {
    const ReadOutcome& outcome = stream.Outcome();
    if (outcome.Damaged) return Damaged(outcome, reason);
    return Failed(outcome.Error, LEXIFORM_EREAD, reason);
  }
  if (auto problem = check.Finish()) {
    reason = DescribeProblem(*problem);
    return LEXIFORM_EDAMAGED;
  }
  table.Seal();
  return 0;
}

int Load(const std::string& path, const std::string& shown, WordTable& table,
         std::string& reason) {
  auto file = std::make_unique<DictionaryFile>();
  const std::vector<std::uint8_t> name = FileNameString(path);
  const ReadOutcome opened = file->Open(name.data());
  int code = 0;
  if (opened.Damaged) {
    code = Damaged(opened, reason);
  } else if (opened.Error != 0) {
    code = Failed(opened.Error, LEXIFORM_EOPEN, reason);
  } else {
    code = ReadRecords(*file, table, reason);
  }
  if (code != 0) reason = shown + ": " + reason;
  return code;
}

}  // namespace

int LoadDictionary(const std::string& path, WordTable& table, std::string& reason) {
  return Load(path, path, table, reason);
}

int LoadDictionaryBytes(const void* bytes, std::size_t size, WordTable& table,
                        std::string& reason) {
  const int descriptor = ::memfd_create(kMemoryName, MFD_CLOEXEC);
  if (descriptor < 0) return Failed(errno, LEXIFORM_EOPEN, reason);
  const auto* at = static_cast<const char*>(bytes);
  std::size_t left = size;
  while (left > 0) {
    const ssize_t put = ::write(descriptor, at, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const Status status = put < 0 ? errno : ENOSPC;
      ::close(descriptor);
      return Failed(status, LEXIFORM_EREAD, reason);
    }
    at += put;
    left -= static_cast<std::size_t>(put);
  }
  // Opened by name, as every dictionary is: the reader then reads it from
  // its start through a descriptor of its own.
  const int code =
      Load(kOwnDescriptors + std::to_string(descriptor), kMemoryShown, table, reason);
  ::close(descriptor);
  return code;
}

}  // namespace lexiform::library
