/*
 * Decides which existing files a prepared list may replace, then hands its bytes to the open file
 * in pieces. Begin must succeed before Write, which uses the handle file_ holds, and Commit comes
 * after the last byte. The replacement itself is left to file_.
 */
#include "programs/prepare/output_file.h"

#include <cerrno>
#include <vector>

#include "programs/prepare/prepared_form.h"

namespace lexiform::prepare {

namespace {

// The most one write service call takes.
constexpr std::uint16_t kWritePiece = 0xF000;

constexpr const char* kIsTheInput = "is the input list; give the prepared list another name";
constexpr const char* kNotPrepared =
    "exists and is not a prepared list; give the prepared list another name, or --force to "
    "replace it";

// A failed read comes back as a status without a text, a refusal as status 0 with one. Only the
// first PreparedFormWindow bytes are looked at, so the whole file's size is passed along.
ReplaceVerdict JudgePrepared(OsHandle handle, const FileIdentity& file) {
  std::vector<std::uint8_t> bytes(PreparedFormWindow);
  std::size_t count = 0;
  // A regular file's read brings what it holds, up to the request.
  while (count < bytes.size()) {
    std::uint16_t got = 0;
    Status status = CurrentOsServices().Read(
        handle, bytes.data() + count, static_cast<std::uint16_t>(bytes.size() - count), &got);
    if (status != 0) return {status, nullptr};
    if (got == 0) break;
    count += got;
  }
  if (!LooksPrepared(bytes.data(), count, file.Size)) return {0, kNotPrepared};
  return {};
}

}  // namespace

bool OutputFile::Begin(std::string_view path, const FileIdentity& input, bool force) {
  input_ = RefusedFile{input, kIsTheInput};
  ReplaceRules rules;
  rules.Refused = &input_;
  rules.RefusedCount = 1;
  rules.StandardOutputAsStream = true;
  // Force lifts only this check: the input list stays refused.
  if (!force) rules.Judge = JudgePrepared;
  return file_.Begin(path, rules);
}

Status OutputFile::Write(const void* bytes, std::size_t count) {
  const OsFileServices& os = CurrentOsServices();
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  while (count > 0) {
    // The service counts in 16 bits, so an uncapped 65536 would become 0. 100000 bytes go as 61440
    // and 38560.
    const auto piece = static_cast<std::uint16_t>(count < kWritePiece ? count : kWritePiece);
    std::uint16_t put = 0;
    if (Status status = os.Write(file_.Handle(), at, piece, &put)) return status;
    // A write that takes nothing is a full disk.
    if (put == 0) return ENOSPC;
    at += put;
    count -= put;
  }
  return 0;
}

Status OutputFile::Commit() {
  if (file_.Commit()) return 0;
  // A refusal leaves the code 0, which would read as success here.
  return file_.FailureCode() != 0 ? file_.FailureCode() : ReplacementRefused;
}

}  // namespace lexiform::prepare
