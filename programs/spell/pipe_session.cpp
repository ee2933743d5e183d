#include "programs/spell/pipe_session.h"

#include <string>

#include "lexiform_version.h"
#include "speller/letter_case.h"

namespace lexiform {

const char IspellBanner[] = "@(#) International Ispell Version 3.1.20 (but really LEXIFORM ";

namespace {

constexpr char kCorrect[] = "*";

class PipeSession {
 public:
  PipeSession(LineOutput& out, ProgramMessages& messages, Speller& speller, TextChecker& checker,
              PersonalList* personal, std::size_t most)
      : out_(out), messages_(messages), speller_(speller), checker_(checker), personal_(personal), most_(most) {}

  // One line of input (or the first piece of one); true when it was text
  // (an empty line included), which the caller ends with an empty line.
  bool Line(std::string_view line);
  // A further piece of a line too long for the buffer: checked, with
  // offsets that go on from the pieces before.
  void Text(std::string_view text, std::size_t offset);
  std::size_t Offset() const { return offset_; }
  void EndLine() { out_.Line({}); }

 private:
  void AddPersonal(std::string_view word, bool lower);
  void Save();

  LineOutput& out_;
  ProgramMessages& messages_;
  Speller& speller_;
  TextChecker& checker_;
  PersonalList* personal_;
  std::size_t most_;
  bool terse_ = false;
  std::size_t offset_ = 0;  // characters of the line before the current piece
  std::string line_;
};

void PipeSession::Text(std::string_view text, std::size_t offset) {
  offset_ = offset + checker_.Check(text, [&](const CheckedWord& word) {
    if (word.What == Verdict::Correct) {
      if (!terse_) out_.Line(kCorrect);
      return;
    }
    const std::string where = std::to_string(offset + word.Column);
    std::vector<std::string> suggestions = checker_.Suggestions(word, most_);
    line_.clear();
    if (suggestions.empty()) {
      line_.append("# ").append(word.Text).append(" ").append(where);
    } else {
      line_.append("& ").append(word.Text).append(" ").append(std::to_string(suggestions.size()));
      line_.append(" ").append(where).append(":");
      for (std::size_t i = 0; i < suggestions.size(); ++i) line_.append(i == 0 ? " " : ", ").append(suggestions[i]);
    }
    out_.Line(line_);
  });
}

void PipeSession::AddPersonal(std::string_view word, bool lower) {
  std::u32string letters = checker_.Decoded(word);
  if (lower) {
    for (char32_t& c : letters) c = LowerLetter(c);
  }
  const std::string text = EncodeUtf8Word(letters);
  if (personal_ != nullptr) {
    personal_->Add(text, speller_);
  } else {
    speller_.Accept(letters);
  }
}

void PipeSession::Save() {
  if (personal_ == nullptr || !personal_->Changed()) return;
  if (Status status = personal_->Save(true)) messages_.Error(personal_->Path(), ReasonOf(status));
}

bool PipeSession::Line(std::string_view line) {
  offset_ = 0;
  if (line.empty()) return true;
  const std::string_view rest = line.substr(1);
  switch (line[0]) {
    case '*': AddPersonal(rest, false); return false;
    case '&': AddPersonal(rest, true); return false;
    case '@': speller_.Accept(checker_.Decoded(rest)); return false;
    case '#': Save(); return false;
    case '!': terse_ = true; return false;
    case '%': terse_ = false; return false;
    case '+':
    case '-':
    case '~': return false;
    case '^': Text(rest, 1); return true;
    default: Text(line, 0); return true;
  }
}

}  // namespace

int RunPipeSession(TextLines& input, LineOutput& out, ProgramMessages& messages, Speller& speller,
                   TextChecker& checker, PersonalList* personal, std::size_t mostSuggestions) {
  out.Line(std::string(IspellBanner) + LexiformVersion + ")");
  if (!out.Flush()) return messages.OutputFailed(out.Failure());
  PipeSession session(out, messages, speller, checker, personal, mostSuggestions);
  TextLines::Piece piece;
  bool continuing = false;
  bool text = false;
  while (input.Next(piece)) {
    if (!continuing) {
      text = session.Line(piece.Bytes);
    } else if (text) {
      session.Text(piece.Bytes, session.Offset());
    }
    continuing = piece.Continues;
    if (continuing) continue;
    // A line of text ends with an empty line; a command gives none. An
    // editor waits for it, so it goes out at once.
    if (text) session.EndLine();
    if (!out.Flush()) return messages.OutputFailed(out.Failure());
  }
  if (input.Error() != 0) {
    messages.Error(StandardInputName, ReasonOf(input.Error()));
    return ExitTrouble;
  }
  return ExitDone;
}

}  // namespace lexiform
