/*
 * Decides whether the dictionary may take the place of what its name holds, and leaves the
 * replacing to file_. Check must come before Open, which gives file_ the list's identity as a file
 * to refuse and JudgeDictionary as the test of an existing one. The caller then writes through the
 * attached block, flushes it and calls Commit.
 */
#include "compiler/dictionary_target.h"

#include "buffile/buf_attach.h"
#include "buffile/file_name.h"
#include "dictionary/dictionary_format.h"
#include "dictionary/reader/index_check.h"

namespace lexiform {

namespace {

constexpr const char* kIsTheList = "is the word list";
constexpr const char* kIsAStream =
    "is a pipe or FIFO; a dictionary's index is written at its start once every record "
    "is, so it needs a file";
constexpr const char* kIsNoDictionary =
    "exists and is not a dictionary; give the dictionary another name, or remove the file "
    "first";

// The index, then the seed record.
constexpr std::size_t kLookedAt = PairIndexSize + 1;

// Whether the open file `handle` begins as a dictionary does.
ReplaceVerdict JudgeDictionary(OsHandle handle, const FileIdentity& file) {
  // An index alone, 2704 bytes, is one short of the 2705 looked at: the seed record must be there
  // too.
  if (file.Size < kLookedAt) return {0, kIsNoDictionary};
  std::uint8_t bytes[kLookedAt];
  std::uint16_t got = 0;
  Status status = CurrentOsServices().Read(handle, bytes, kLookedAt, &got);
  if (status != 0) return {status, nullptr};
  // A read may give fewer bytes than asked for, and the rest of the array would be uninitialised.
  if (got < kLookedAt) return {0, kIsNoDictionary};
  PairIndex header;
  std::copy(bytes, bytes + PairIndexSize, header.Bytes.begin());
  if (!HeaderCouldBeDictionary(header, bytes[PairIndexSize], file.Size)) {
    return {0, kIsNoDictionary};
  }
  return {};
}

}  // namespace

bool DictionaryTarget::Check(const FileIdentity& list) {
  list_ = RefusedFile{list, kIsTheList};
  return true;
}

bool DictionaryTarget::Open(std::uint8_t mode, FileBlock* block, std::uint16_t blockSize) {
  ReplaceRules rules;
  rules.Refused = &list_;
  rules.RefusedCount = 1;
  rules.StreamRefusal = kIsAStream;
  rules.Judge = JudgeDictionary;
  if (!file_.Begin(name_, rules)) return false;
  BufAttach(file_.Handle(), mode, block, blockSize);
  return true;
}

bool DictionaryTarget::Commit() { return file_.Commit(); }

}  // namespace lexiform
