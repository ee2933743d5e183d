/*
 * Turns a command line into a finished spelling run and its exit status. RunSpell reads the
 * options first, answers the help and version modes, then loads the dictionary, the personal list
 * if one is named, and the checker built on them. Pipe mode hands all of these to RunPipeSession.
 * Otherwise one TextReport goes through the inputs in order, writing to a shared LineOutput and
 * remembering whether a misspelled word turned up, which decides between exit status 0 and 1 when
 * nothing failed.
 */
#include "programs/spell/run_spell.h"

#include <string>

#include "buffile/os_services.h"
#include "lexiform_version.h"
#include "programs/spell/pipe_session.h"
#include "programs/spell/text_checker.h"
#include "programs/spell/text_lines.h"
#include "cli/line_output.h"
#include "cli/messages.h"
#include "speller/personal_list.h"

namespace lexiform {

namespace {

constexpr char kProgram[] = "lexiform-spell";
constexpr char kUsage[] = "[OPTION]... [FILE]...";
constexpr char kAbout[] =
    "Check the spelling of each FILE (standard input when there is none, or for -)\n"
    "against a LEXIFORM dictionary. Prints one line per misspelled word:\n"
    "FILE:LINE:COLUMN: WORD, the column counted in characters from 1.\n";
constexpr char kAfter[] =
    "-m, -B, -C, -S, -T TYPE and -w CHARS, which editors pass to any ispell\n"
    "program, are accepted and ignored.\n"
    "\n"
    "A word is a run of letters, with ' or a hyphen joining letters inside it.\n"
    "Exit status: 0 no word misspelled, 1 some misspelled, 2 trouble.\n";
constexpr char kSuggestionsMark[] = " -> ";
// The seam takes its byte count in 16 bits, so this is the largest single read.
constexpr std::size_t kMostFileRead = 0xFFFF;

// Reads a named file through the file seam.
class FileReader {
 public:
  // Closes only a handle that Open really obtained; after a failed Open, handle_ means nothing.
  ~FileReader() {
    if (open_) CurrentOsServices().Close(handle_);
  }
  Status Open(const std::string& name) {
    Status status = CurrentOsServices().Open(name.c_str(), AccessRead, &handle_);
    open_ = status == 0;
    return status;
  }
  Status Read(void* bytes, std::size_t count, std::size_t* got) {
    std::uint16_t n = 0;
    // Clamped before the cast, which would otherwise wrap: a request for 70000 bytes becomes
    // 65535, not 4464. The caller learns the shorter length from got and has to ask again for the
    // rest.
    const auto piece = static_cast<std::uint16_t>(count < kMostFileRead ? count : kMostFileRead);
    Status status = CurrentOsServices().Read(handle_, bytes, piece, &n);
    *got = n;
    return status;
  }

 private:
  OsHandle handle_ = 0;
  bool open_ = false;
};

class TextReport {
 public:
  TextReport(const SpellOptions& options, LineOutput& out, TextChecker& checker)
      : options_(options), out_(out), checker_(checker) {}

  // Reports the misspelled words of one text; false on a read error.
  bool Run(std::string_view name, TextLines& lines);
  bool AnyMisspelled() const { return misspelled_; }

 private:
  void Report(std::string_view name, std::size_t line, std::size_t column, const CheckedWord& word);

  // The three references are not owned: options, output and checker must outlive the report.
  const SpellOptions& options_;
  LineOutput& out_;
  TextChecker& checker_;
  bool misspelled_ = false;
  // The line being built, a member so that its storage is reused from one report to the next.
  std::string text_;
};

void TextReport::Report(std::string_view name, std::size_t line, std::size_t column, const CheckedWord& word) {
  // Set before the mode is looked at, so that list mode ends with status 1 too. A word that occurs
  // twice is reported twice.
  misspelled_ = true;
  if (options_.Mode == SpellMode::List) {
    out_.Line(word.Text);
    return;
  }
  text_.assign(name).append(":").append(std::to_string(line)).append(":");
  text_.append(std::to_string(column)).append(": ").append(word.Text);
  // A letter the code page lacks is named in place of suggestions, even when --suggest was given.
  if (word.What == Verdict::NotInCodePage) {
    const char32_t c = FirstOutsideCodePage(word.Letters);
    text_.append(" (code page 437 has no ").append(checker_.Shown(std::u32string_view(&c, 1))).append(")");
  } else if (options_.Suggest) {
    std::vector<std::string> suggestions = checker_.Suggestions(word, options_.MostSuggestions);
    text_.append(kSuggestionsMark);
    for (std::size_t i = 0; i < suggestions.size(); ++i) text_.append(i == 0 ? "" : ", ").append(suggestions[i]);
  }
  out_.Line(text_);
}

bool TextReport::Run(std::string_view name, TextLines& lines) {
  TextLines::Piece piece;
  std::size_t line = 1;
  std::size_t column = 0;  // characters of the line before the piece
  while (lines.Next(piece)) {
    // The callback reads column while Check is still running, before += adds this piece's length.
    // If the earlier pieces held 100 characters, a word at Column 4 of this one is reported at 100
    // + 4 + 1 = 105.
    column += checker_.Check(piece.Bytes, [&](const CheckedWord& word) {
      if (word.What != Verdict::Correct) Report(name, line, column + word.Column + 1, word);
    });
    // A long line comes in several pieces; line and column move on only after its last one.
    if (!piece.Continues) {
      ++line;
      column = 0;
    }
    // True here means no read error: the caller looks at the output's failure itself.
    if (out_.Failure() != 0) return true;
  }
  return lines.Error() == 0;
}

// Returns the exit status so that a fatal error can be reported and returned in one statement. In
// the file loop the 2 is assigned to a bool and becomes true.
int Trouble(ProgramMessages& messages, std::string_view file, std::string_view reason) {
  messages.Error(file, reason);
  return SpellExitTrouble;
}

}  // namespace

int RunSpell(int argc, const char* const* argv, ProcessIo& io, TextEncoding encoding,
             const SpellEnvironment& environment) {
  ProgramMessages messages(io, kProgram);
  SpellOptions options;
  // Set before the options are read; done after, it would undo --encoding.
  options.Encoding = encoding;
  if (!ReadSpellOptions(argc, argv, environment, messages, options)) return SpellExitTrouble;
  LineOutput out(io);
  // These modes return before the dictionary is loaded, so they work without one.
  switch (options.Mode) {
    case SpellMode::Help: return messages.Help({kUsage, kAbout, SpellOptionTable(), kAfter});
    case SpellMode::Version: return messages.Version();
    case SpellMode::IspellVersion:
      out.Line(std::string(IspellBanner) + LexiformVersion + ")");
      return out.Flush() ? SpellExitClean : messages.OutputFailed(out.Failure());
    default: break;
  }
  Speller speller;
  ReadOutcome loaded = speller.Load(options.Dictionary);
  if (loaded.Error != 0) return Trouble(messages, options.Dictionary, ReasonOf(loaded.Error));
  if (loaded.Damaged) {
    return Trouble(messages, options.Dictionary, "not a sound dictionary: " + DescribeProblem(loaded.Problem));
  }
  // Stays empty unless a list is named, by -p or by the default of pipe mode. It is read after the
  // dictionary, into the same speller.
  std::optional<PersonalList> personal;
  if (!options.Personal.empty()) {
    personal.emplace(options.Personal);
    if (Status status = personal->Read(speller)) return Trouble(messages, options.Personal, ReasonOf(status));
  }
  TextChecker checker(speller, options.Encoding, options.CheckAll, options.AlwaysAcceptedLength);
  const auto readInput = [&io](void* bytes, std::size_t count, std::size_t* got) {
    return io.ReadIn(bytes, count, got);
  };
  if (options.Mode == SpellMode::Pipe) {
    TextLines input(readInput);
    // A null list makes the session accept added words in the speller alone, with nothing to save.
    return RunPipeSession(input, out, messages, speller, checker, personal ? &*personal : nullptr,
                          options.MostSuggestions);
  }
  if (options.Files.empty()) options.Files.push_back(StandardStreamOperand);
  TextReport report(options, out, checker);
  // A file that cannot be opened or read is reported and the loop goes on; the status 2 it causes
  // outranks the 1 for misspelled words.
  bool trouble = false;
  for (std::string_view file : options.Files) {
    if (file == StandardStreamOperand) {
      TextLines lines(readInput);
      if (!report.Run(StandardStreamOperand, lines)) trouble = Trouble(messages, StandardInputName, ReasonOf(lines.Error()));
    } else {
      // Declared inside the loop, so the file is closed before the next one is opened, on continue
      // too.
      FileReader reader;
      // Open needs a terminated string, which a string_view does not promise.
      const std::string name(file);
      if (Status status = reader.Open(name)) {
        trouble = Trouble(messages, file, ReasonOf(status));
        continue;
      }
      TextLines lines([&reader](void* bytes, std::size_t count, std::size_t* got) {
        return reader.Read(bytes, count, got);
      });
      if (!report.Run(file, lines)) trouble = Trouble(messages, file, ReasonOf(lines.Error()));
    }
    if (out.Failure() != 0) break;
  }
  if (!out.Flush()) return messages.OutputFailed(out.Failure());
  if (trouble) return SpellExitTrouble;
  return report.AnyMisspelled() ? SpellExitMisspelled : SpellExitClean;
}

}  // namespace lexiform
