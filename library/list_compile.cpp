/*
 * Runs one compile request from start to end: two file blocks, the list opened and the target
 * checked against it, the header and seed, the word loop, then the finish and the commit. Each
 * step returns 0 or a code, and the first code other than 0 ends the run. Run and the destructor
 * both call Abandon, which closes the list if it is still open and discards the target.
 */
#include "library/list_compile.h"

#include <utility>

#include "dictionary/dictionary_format.h"
#include "dictionary/writer/pair_index.h"
#include "compiler/compile_loop.h"
#include "compiler/compile_steps.h"
#include "compiler/dictionary_target.h"
#include "compiler/driver_state.h"
#include "library/boundary.h"
#include "library/quiet_process.h"
#include "buffile/file_name.h"
#include "wordlist/list_file.h"

namespace lexiform::library {

namespace {

constexpr char kCannotBeStored[] = "a word of the list cannot be stored: word ";
constexpr char kStopped[] = "stopped by the progress callback";

class CallbackProgress final : public WordProgress {
 public:
  CallbackProgress(lexiform_progress callback, void* context)
      : callback_(callback), context_(context) {}
  bool Progress(std::int32_t count) override {
    // Without a callback the count is dropped and the compile goes on; any result but 0 stops it.
    if (callback_ == nullptr || callback_(context_, count) == 0) return true;
    stopped_ = true;
    return false;
  }
  bool Stopped() const { return stopped_; }

 private:
  lexiform_progress callback_;
  void* context_;
  bool stopped_ = false;
};

class Compile {
 public:
  explicit Compile(const CompileRequest& request)
      : request_(request),
        progress_(request.Progress, request.Context),
        target_(request.Dictionary) {}
  ~Compile() { Abandon(); }

  CompileResult Run() {
    CompileResult result;
    result.Code = Steps();
    result.Reason = std::move(reason_);
    // Set on failure too, as the count the run had reached.
    result.Words = state_.WordCount;
    if (result.Code != 0) Abandon();
    return result;
  }

 private:
  int Fail(int code, const std::string& name, std::string_view why) {
    reason_ = name + ": " + std::string(why);
    return code;
  }
  int FileFailed(int code, const std::string& name, Status status) {
    return Fail(CodeOfStatus(status, code), name, TextOfStatus(status));
  }
  int CouldNotWrite(Status status) {
    return FileFailed(LEXIFORM_EWRITE, request_.Dictionary, status);
  }
  // A target failure with a text of its own and no status is a refusal, LEXIFORM_EREFUSED; with
  // both, `code` stands. Without a text the status gives the reason, and a lack of memory replaces
  // `code`.
  int TargetFailed(int code) {
    if (target_.FailureText() != nullptr) {
      return Fail(target_.FailureCode() == 0 ? LEXIFORM_EREFUSED : code, request_.Dictionary,
                  target_.FailureText());
    }
    return FileFailed(code, request_.Dictionary, target_.FailureCode());
  }

  int Steps();
  int Open();
  int CompileWordsOfList();
  int Complete();
  // Runs twice after a failure, from Run and from the destructor, and once after a successful
  // Commit, so Discard must bear both. The flag keeps the list from being closed twice.
  void Abandon() {
    // The target closes the file it opened.
    outputOpen_ = false;
    if (inputOpen_) {
      CurrentOsServices().Close(state_.InputFile->Handle);
      inputOpen_ = false;
    }
    target_.Discard();
  }

  // Held by reference: the request must outlive this object, as it does in CompileList.
  const CompileRequest& request_;
  // Owns the blocks state_ points to. Declared before target_, so that they are freed only after
  // the target is destroyed.
  QuietProcess io_;
  CallbackProgress progress_;
  DriverState state_;
  IndexBuilder builder_;
  DictionaryTarget target_;
  std::string reason_;
  bool inputOpen_ = false;
  bool outputOpen_ = false;
};

int Compile::Steps() {
  IndexInit(builder_);
  state_.InputFile = static_cast<FileBlock*>(io_.AllocateBlock(DriverBlockSize));
  // The second block is asked for only when the first was had, so the test of OutputFile below
  // covers both.
  state_.OutputFile = state_.InputFile == nullptr
                          ? nullptr
                          : static_cast<FileBlock*>(io_.AllocateBlock(DriverBlockSize));
  if (state_.OutputFile == nullptr) return LEXIFORM_ENOMEM;
  if (int code = Open()) return code;

  if (Status status = WriteHeaderAndSeed(state_, builder_)) return CouldNotWrite(status);

  if (int code = CompileWordsOfList()) return code;
  return Complete();
}

int Compile::Open() {
  const std::vector<std::uint8_t> name = FileNameString(request_.List);
  state_.Status = BufOpen(name.data(), WordListMode, state_.InputFile, DriverBlockSize);
  if (state_.Status != 0) return FileFailed(LEXIFORM_EOPEN, request_.List, state_.Status);
  // Set as soon as the list is open, so that each failure from here on leaves it to Abandon to
  // close.
  inputOpen_ = true;
  // The dictionary must not take the place of the list it is made from.
  FileIdentity list;
  // Asked of the open handle, not of the name, so that the identity is that of the file being
  // read.
  state_.Status = CurrentOsServices().Identify(state_.InputFile->Handle, &list);
  if (state_.Status != 0) return FileFailed(LEXIFORM_EOPEN, request_.List, state_.Status);
  if (!target_.Check(list)) return TargetFailed(LEXIFORM_EOPEN);
  if (!target_.Open(DictionaryMode, state_.OutputFile, DriverBlockSize)) {
    return TargetFailed(LEXIFORM_EOPEN);
  }
  outputOpen_ = true;
  return 0;
}

int Compile::CompileWordsOfList() {
  DriverState& s = state_;
  WordLoop loop;
  const LoopStop stop = CompileListWords(s, builder_, progress_, loop);
  switch (stop) {
    case LoopStop::EndOfList:
      return 0;
    case LoopStop::ReadFailed:
      return FileFailed(LEXIFORM_EREAD, request_.List, s.Status);
    case LoopStop::TellFailed:
    case LoopStop::WriteFailed:
      return CouldNotWrite(s.Status);
    case LoopStop::InvalidCharacter:
      // WordCount does not yet include the refused word: at a count of 4 the reason names word 5.
      return Fail(LEXIFORM_EWORD, request_.List, kCannotBeStored + std::to_string(s.WordCount + 1));
    // The callback stands where the console would, so this stop is its request to cancel.
    case LoopStop::ConsoleFailed:
      return Fail(LEXIFORM_ECANCELED, request_.Dictionary, kStopped);
  }
  // Reached only by a LoopStop the switch does not name.
  return LEXIFORM_EINTERNAL;
}

int Compile::Complete() {
  // Cleared before the finish, so that Abandon leaves the list's handle alone once
  // FinishDictionary has been called, whether it succeeds or not.
  inputOpen_ = false;
  if (FinishDictionary(state_, builder_) != 0) return CouldNotWrite(state_.Status);
  outputOpen_ = false;
  // Last, when the dictionary is complete; a failure in any earlier step leads to Discard instead.
  if (!target_.Commit()) return TargetFailed(LEXIFORM_EWRITE);
  return 0;
}

}  // namespace

CompileResult CompileList(const CompileRequest& request) {
  Compile compile(request);
  return compile.Run();
}

}  // namespace lexiform::library
