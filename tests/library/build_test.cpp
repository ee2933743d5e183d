// Compiling and preparing lists through the library: the compiler's bytes
// and replacement, the prepare program's output, and every failure a code.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/library/library_fixture.h"
#include "tests/support/old_dictionary.h"
#include "tests/support/fake_os.h"

namespace lexiform::testing {
namespace {

// Serves as the context of the compile's progress callback and keeps each word count it was told,
// in order. With StopAt at -1 the compile runs to its end.
struct Progress {
  std::vector<long> Counts;
  long StopAt = -1;
  // Static, because the C interface takes a plain function pointer; the object comes back through
  // `context`. A return of 1 asks the compile to stop, 0 lets it go on. With StopAt 276, the
  // counts 92 and 184 give 0 and 276 gives 1.
  static int Tell(void* context, long words) {
    auto* self = static_cast<Progress*>(context);
    // Recorded before the decision, so the count that stops a compile is the last one in Counts.
    self->Counts.push_back(words);
    return self->StopAt >= 0 && words >= self->StopAt ? 1 : 0;
  }
};

// Calls lexiform_compile with C++ strings and puts its text in `reason`. That is overwritten on
// success too, so a test can use one string for several calls without reading an old reason.
int Compile(const std::string& list, const std::string& dictionary, std::string& reason,
            Progress* progress = nullptr, long* words = nullptr) {
  char text[512] = "";
  // Without a Progress both the callback and its context are null, which the compile takes as no
  // reports wanted.
  const int code = lexiform_compile(list.c_str(), dictionary.c_str(),
                                    progress != nullptr ? &Progress::Tell : nullptr, progress,
                                    words, text, sizeof text);
  reason = text;
  return code;
}

using CompileCalls = LibraryTest;

// The library's dictionary is the lexiform program's, byte for byte, and
// a list the program refuses the library refuses too.
TEST_F(CompileCalls, TheDictionaryIsTheCompilersByteForByte) {
  std::string many;
  // The numbers 100000 to 102999 all have six digits, so the words are in byte order as well as
  // number order. Each line is 9 bytes with its CR LF, 27000 bytes in all.
  for (int i = 0; i < 3000; ++i) many += "w" + std::to_string(100000 + i) + "\r\n";
  const struct {
    const char* name;
    std::string list;
  } lists[] = {
      {"sample", SampleList()},
      {"empty", ""},
      {"repeated and blank lines", ListOf({"a", "about", "about", "", "b", "B", "bee", "c"})},
      {"LF line ends", "a\nabout\nb\nbee\n"},
      {"many buffers", many},
      {"long lines", std::string(200, 'x') + "\r\nabout\r\n"},
      {"a word that cannot be stored", ListOf({"a", "abc\x01", "b"})},
  };
  for (const auto& c : lists) {
    SCOPED_TRACE(c.name);
    const std::string list = dir_.Path("list.txt");
    WriteFile(list, c.list);
    const BinaryRun run = RunBinary(LexiformBinary(), {list, dir_.Path("program.dic")});
    std::string reason;
    // Starts at a count no compile can give, so a count left unwritten would not match the
    // program's output below.
    long words = -1;
    const int code = Compile(list, dir_.Path("library.dic"), reason, nullptr, &words);
    if (run.ExitStatus != 0) {
      EXPECT_EQ(code, LEXIFORM_EWORD) << reason;
      EXPECT_FALSE(ReadFile(dir_.Path("library.dic")).has_value());
      continue;
    }
    ASSERT_EQ(code, 0) << reason;
    EXPECT_EQ(ReadFile(dir_.Path("library.dic")), ReadFile(dir_.Path("program.dic")));
    EXPECT_NE(run.Out.find(std::to_string(words) + " words."), std::string::npos) << run.Out;
  }
}

TEST_F(CompileCalls, ProgressCountsAsTheConsoleAndCanStopTheCompile) {
  std::string list;
  // Four digits throughout, w1000 to w1999, keep the words in order.
  for (int i = 0; i < 1000; ++i) list += "w" + std::to_string(1000 + i) + "\r\n";
  const std::string listPath = dir_.Path("list.txt");
  WriteFile(listPath, list);
  Progress progress;
  std::string reason;
  long words = 0;
  ASSERT_EQ(Compile(listPath, dir_.Path("a.dic"), reason, &progress, &words), 0) << reason;
  EXPECT_EQ(words, 1000);
  // Reports come at each multiple of 92. The tenth is 920 and the next would be 1012, past the
  // 1000 words, so the full total comes only through `words` and not through a last report.
  const std::vector<long> every92 = {92, 184, 276, 368, 460, 552, 644, 736, 828, 920};
  EXPECT_EQ(progress.Counts, every92);

  // A stop leaves the old dictionary as it was and no new file beside it.
  WriteFile(dir_.Path("b.dic"), OldDictionary());
  // 276 is 3 times 92, so the stop comes at the third report, in the middle of the list.
  Progress stopping;
  stopping.StopAt = 276;
  EXPECT_EQ(Compile(listPath, dir_.Path("b.dic"), reason, &stopping), LEXIFORM_ECANCELED);
  EXPECT_EQ(stopping.Counts.back(), 276);
  EXPECT_EQ(ReadFile(dir_.Path("b.dic")), OldDictionary());
  // The three are list.txt, a.dic and b.dic; a temporary file left by the stopped compile would be
  // a fourth.
  EXPECT_EQ(dir_.Files().size(), 3u);
}

TEST_F(CompileCalls, FailuresAreCodesWithTheFileAndTheReason) {
  const std::string list = dir_.Path("list.txt");
  WriteFile(list, SampleList());
  std::string reason;
  // A list that is not there and a dictionary that cannot be created share one code, so only the
  // path at the head of the reason tells them apart.
  EXPECT_EQ(Compile(dir_.Path("missing.txt"), dir_.Path("a.dic"), reason), LEXIFORM_EOPEN);
  EXPECT_EQ(reason, dir_.Path("missing.txt") + ": No such file or directory");
  EXPECT_EQ(Compile(list, dir_.Path("no/such/folder.dic"), reason), LEXIFORM_EOPEN);
  EXPECT_EQ(reason, dir_.Path("no/such/folder.dic") + ": No such file or directory");
  // Naming the list as its own output must be refused before anything is written, which the list's
  // unchanged bytes show afterwards.
  EXPECT_EQ(Compile(list, list, reason), LEXIFORM_EREFUSED);
  EXPECT_EQ(reason, list + ": is the word list");
  EXPECT_EQ(ReadFile(list), SampleList());
  // A folder can be opened for reading and fails only when it is read, hence the read code and not
  // the open code.
  EXPECT_EQ(Compile(dir_.Dir(), dir_.Path("a.dic"), reason), LEXIFORM_EREAD);
  char text[64];
  // No file is at fault here, so the text is the code's general one with no path before it.
  EXPECT_EQ(lexiform_compile(nullptr, "x", nullptr, nullptr, nullptr, text, sizeof text),
            LEXIFORM_EINVAL);
  EXPECT_STREQ(text, lexiform_strerror(LEXIFORM_EINVAL));
}

// Every call of the file seam a compile makes, failed in turn: the
// compile reports it, never success, and leaves the old dictionary and no
// other file; a lack of memory is reported as that.
TEST(CompileSeamFaults, EveryFailedCallIsReportedAndLosesNothing) {
  const std::string list = ListOf({"a", "about", "b", "bee", "c", "cat"});
  std::size_t calls = 0;
  {
    // A run without faults first counts the calls, which sets the range of the sweep. The block
    // ends this fake before the loop makes its own.
    FakeOs os;
    os.SetFile("list.txt", list);
    os.SetFile("words.dic", OldDictionary());
    ASSERT_EQ(lexiform_compile("list.txt", "words.dic", nullptr, nullptr, nullptr, nullptr, 0),
              0);
    calls = os.CallCount();
  }
  // Guards against a sweep over few or no calls, which would pass without testing anything.
  ASSERT_GT(calls, 10u);
  // ENOMEM must come back as its own code. For EIO the test asks only for some failure code and a
  // reason.
  for (const Status error : {EIO, ENOMEM}) {
    // Calls are numbered from 1, as FailCall takes them, so call k is entry k - 1 of the log.
    for (std::size_t k = 1; k <= calls; ++k) {
      SCOPED_TRACE("call " + std::to_string(k) + " fails with " + std::strerror(error));
      FakeOs os;
      os.SetFile("list.txt", list);
      os.SetFile("words.dic", OldDictionary());
      os.FailCall(k, error);
      char reason[256] = "";
      const int code =
          lexiform_compile("list.txt", "words.dic", nullptr, nullptr, nullptr, reason, sizeof reason);
      const bool failed = os.Calls()[k - 1].Failed;
      const OsCall call = os.Calls()[k - 1].Call;
      if (code == 0) {
        // Only the list's close may fail unseen, everything read, and the
        // directory's sync after the rename, the new file already in place.
        EXPECT_TRUE(call == OsCall::Close || call == OsCall::Sync) << static_cast<int>(call);
        // Success is accepted only if the new dictionary really took the old one's place.
        EXPECT_NE(os.File("words.dic"), ToBytes(OldDictionary()));
        continue;
      }
      // A failure code must come from the fault that was set, not from some other trouble.
      EXPECT_TRUE(failed);
      EXPECT_NE(std::string(reason), "");
      if (error == ENOMEM) {
        EXPECT_EQ(code, LEXIFORM_ENOMEM) << reason;
      }
      EXPECT_EQ(os.File("words.dic"), ToBytes(OldDictionary()));
      // The fake keeps a handle whose close it failed; the system does not.
      EXPECT_EQ(os.OpenHandles(), call == OsCall::Close ? 1u : 0u);
      // Any other name would be a temporary file that the failed compile did not remove.
      for (const std::string& name : os.Names()) {
        EXPECT_TRUE(name == "list.txt" || name == "words.dic") << name;
      }
    }
  }
}

// Compiles a dictionary in one fake, counts the calls of a clean open in a second, then fails each
// of these in a fresh fake. Only ENOMEM is used, so one code is right for every reported failure.
TEST(OpenSeamFaults, EveryFailedReadIsReported) {
  Bytes dictionary;
  {
    FakeOs os;
    os.SetFile("list.txt", SampleList());
    ASSERT_EQ(lexiform_compile("list.txt", "words.dic", nullptr, nullptr, nullptr, nullptr, 0), 0);
    // Copied out while the fake that holds the file still exists.
    dictionary = os.File("words.dic");
  }
  std::size_t calls = 0;
  {
    FakeOs os;
    os.SetFile("words.dic", dictionary);
    lexiform_dictionary* d = nullptr;
    ASSERT_EQ(lexiform_open("words.dic", &d), 0);
    lexiform_close(d);
    calls = os.CallCount();
  }
  for (std::size_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE("call " + std::to_string(k));
    FakeOs os;
    os.SetFile("words.dic", dictionary);
    os.FailCall(k, ENOMEM);
    lexiform_dictionary* d = nullptr;
    const int code = lexiform_open("words.dic", &d);
    if (code == 0) {
      // The close of a file read to its end.
      EXPECT_EQ(os.Calls()[k - 1].Call, OsCall::Close);
      lexiform_close(d);
      continue;
    }
    EXPECT_EQ(code, LEXIFORM_ENOMEM);
    EXPECT_EQ(d, nullptr);
    // A failed open has no handle to give to lexiform_close, so it must have closed the file
    // itself.
    EXPECT_EQ(os.OpenHandles(), 0u);
  }
}

using PrepareCalls = LibraryTest;

TEST_F(PrepareCalls, TheListIsThePrepareProgramsInAFileAndInMemory) {
  const std::string input = dir_.Path("raw.txt");
  // The list is out of order, repeats a word and ends in a blank line. CP437 has é but no ø, so
  // the last word is the one dropped. Its literal is split because "d" is a hex digit and would be
  // read as part of the escape before it.
  WriteFile(input, "Zebra\nabout\nCaf\xC3\xA9\nabout\nsm\xC3\xB8rbr\xC3\xB8" "d\n\n");
  const BinaryRun run =
      RunBinary(LEXIFORM_PREPARE_BINARY, {"-q", input, dir_.Path("program.txt")});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  char reason[256] = "";
  // With no flags a dropped word is no failure, so the call still gives 0.
  ASSERT_EQ(lexiform_prepare_file(input.c_str(), dir_.Path("library.txt").c_str(), 0, reason,
                                  sizeof reason),
            0)
      << reason;
  EXPECT_EQ(ReadFile(dir_.Path("library.txt")), ReadFile(dir_.Path("program.txt")));
  char* bytes = nullptr;
  std::size_t size = 0;
  // The caller owns the bytes and gives them back with lexiform_free. They are compared by `size`,
  // not up to a NUL.
  ASSERT_EQ(lexiform_prepare_memory(input.c_str(), 0, &bytes, &size, reason, sizeof reason), 0);
  EXPECT_EQ(std::string(bytes, size), ReadFile(dir_.Path("program.txt")));
  lexiform_free(bytes);

  // The dropped word fails a strict call, the list still written.
  EXPECT_EQ(lexiform_prepare_memory(input.c_str(), LEXIFORM_PREPARE_STRICT, &bytes, &size, reason,
                                    sizeof reason),
            LEXIFORM_EWORD);
  EXPECT_EQ(std::string(bytes, size), ReadFile(dir_.Path("program.txt")));
  // Even with a failure code the strict call handed over a list, so it has to be freed as after a
  // success.
  lexiform_free(bytes);
}

TEST_F(PrepareCalls, FailuresAreCodesWithTheFileAndTheReason) {
  char reason[256] = "";
  char* bytes = nullptr;
  std::size_t size = 0;
  const std::string missing = dir_.Path("missing.txt");
  EXPECT_EQ(lexiform_prepare_memory(missing.c_str(), 0, &bytes, &size, reason, sizeof reason),
            LEXIFORM_EOPEN);
  EXPECT_EQ(std::string(reason), missing + ": No such file or directory");
  EXPECT_EQ(bytes, nullptr);
  const std::string cp437List = dir_.Path("cp437.txt");
  // Byte 0x82 is é in CP437, but in UTF-8 it cannot begin a character. The same file therefore
  // fails without flags and is read with LEXIFORM_FROM_CP437.
  WriteFile(cp437List, "caf\x82\n");
  EXPECT_EQ(lexiform_prepare_memory(cp437List.c_str(), 0, &bytes, &size, reason, sizeof reason),
            LEXIFORM_EENCODING);
  // rfind from position 0 tests only for a beginning, so the words after the line number are left
  // open.
  EXPECT_EQ(std::string(reason).rfind(cp437List + ": line 1", 0), 0u) << reason;
  EXPECT_EQ(lexiform_prepare_memory(cp437List.c_str(), LEXIFORM_FROM_CP437, &bytes, &size, reason,
                                    sizeof reason),
            0);
  lexiform_free(bytes);
  // A missing output folder is a write failure here, whereas lexiform_compile gives its open code
  // for the same mistake.
  EXPECT_EQ(lexiform_prepare_file(cp437List.c_str(), dir_.Path("no/folder.txt").c_str(),
                                  LEXIFORM_FROM_CP437, reason, sizeof reason),
            LEXIFORM_EWRITE);
  EXPECT_EQ(std::string(reason), dir_.Path("no/folder.txt") + ": No such file or directory");
  EXPECT_EQ(lexiform_prepare_file(cp437List.c_str(), cp437List.c_str(), LEXIFORM_FROM_CP437, reason,
                                  sizeof reason),
            LEXIFORM_EREFUSED);
  EXPECT_EQ(ReadFile(cp437List), "caf\x82\n");
  // Without flags this list gave LEXIFORM_EENCODING above. LEXIFORM_EINVAL now shows that the
  // output name is judged before the list's text.
  EXPECT_EQ(lexiform_prepare_file(cp437List.c_str(), "-", 0, reason, sizeof reason),
            LEXIFORM_EINVAL);
  // 64 is not an accepted flag, and it too is refused before the encoding of the list matters.
  EXPECT_EQ(lexiform_prepare_memory(cp437List.c_str(), 64, &bytes, &size, reason, sizeof reason),
            LEXIFORM_EINVAL);
  // A name that looks like an option is a name.
  EXPECT_EQ(lexiform_prepare_memory("--help", 0, &bytes, &size, reason, sizeof reason),
            LEXIFORM_EOPEN);
}

}  // namespace
}  // namespace lexiform::testing
