// lexiform-prepare on the lists users have, as a program: Debian's
// ISO-8859-1 lists, refused as UTF-8 with the hint to read them as
// Latin-1, and then prepared as the C library's converter to UTF-8 would
// have them prepared; a hunspell dictionary, refused with a command that
// expands it (run as the message gives it) or taken as stems; a list that
// loses every word; and the README's recipes for adding and removing
// words, run as they stand there.
#include <unistd.h>

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/run_binary.h"

namespace lexiform::testing {
namespace {

const std::string kPrepare = LEXIFORM_PREPARE_BINARY;
const std::string kLookup = LEXIFORM_LOOKUP_BINARY;
const std::string kBash = "/bin/bash";

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }
bool CanRun(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

// `text` from ISO-8859-1 to UTF-8 by the C library, or nothing.
std::optional<std::string> Latin1ToUtf8(const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", "ISO-8859-1");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 2, '\0');
  char* in = const_cast<char*>(text.data());
  char* at = out.data();
  std::size_t inLeft = text.size();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &in, &inLeft, &at, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = text.find(end, at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
    at = next + end.size();
  }
  return lines;
}

// --- ISO-8859-1 lists -----------------------------------------------------

struct Latin1List {
  const char* Package;
  const char* Path;
};

const Latin1List kLatin1Lists[] = {
    {"wswedish", "/usr/share/dict/swedish"},
    {"wnorwegian", "/usr/share/dict/bokmaal"},
};

void PrintTo(const Latin1List& list, std::ostream* out) { *out << list.Package; }

class Latin1ListTest : public ::testing::TestWithParam<Latin1List> {};

TEST_P(Latin1ListTest, TheHintNamesLatin1AndLatin1LosesNothingIconvKeeps) {
  const Latin1List& list = GetParam();
  std::optional<std::string> input = ReadFile(list.Path);
  if (!input) {
    GTEST_SKIP() << list.Package << " is not installed: " << list.Path
                 << " is missing (.ci/install-deps installs it)";
  }
  std::optional<std::string> utf8 = Latin1ToUtf8(*input);
  ASSERT_TRUE(utf8) << "the C library converts no ISO-8859-1";
  TempDir dir;

  BinaryRun asUtf8 = RunBinary(kPrepare, {list.Path, dir.Path("utf8.txt")});
  EXPECT_EQ(asUtf8.ExitStatus, 2);
  EXPECT_NE(asUtf8.Err.find("looks like ISO-8859-1 (Latin-1) text: give --from=latin1\n"),
            std::string::npos)
      << asUtf8.Err;
  EXPECT_FALSE(Exists(dir.Path("utf8.txt")));

  BinaryRun asLatin1 = RunBinary(kPrepare, {"--from=latin1", list.Path, dir.Path("latin1.txt")});
  EXPECT_EQ(asLatin1.ExitStatus, 0) << asLatin1.Err;
  WriteFile(dir.Path("converted.txt"), *utf8);
  BinaryRun converted = RunBinary(kPrepare, {dir.Path("converted.txt"), dir.Path("iconv.txt")});
  EXPECT_EQ(converted.ExitStatus, 0) << converted.Err;
  std::optional<std::string> fromLatin1 = ReadFile(dir.Path("latin1.txt"));
  ASSERT_TRUE(fromLatin1);
  EXPECT_TRUE(fromLatin1 == ReadFile(dir.Path("iconv.txt")))
      << "--from=latin1 gives another list than iconv then UTF-8";
  // Only the report's name of the list differs.
  EXPECT_EQ(Lines(asLatin1.Err, "\n").size(), Lines(converted.Err, "\n").size());
  std::printf("%s --from=latin1: %s", list.Package, asLatin1.Err.c_str());
}

INSTANTIATE_TEST_SUITE_P(PrepareText, Latin1ListTest, ::testing::ValuesIn(kLatin1Lists),
                         [](const ::testing::TestParamInfo<Latin1List>& param) {
                           return std::string(param.param.Package);
                         });

// --- hunspell dictionaries ------------------------------------------------

const std::string kDictionary = "/usr/share/hunspell/en_US.dic";
const std::string kAffixes = "/usr/share/hunspell/en_US.aff";

TEST(PrepareText, AHunspellDictionaryIsRefusedWithTheCommandThatExpandsIt) {
  if (!Exists(kDictionary)) {
    GTEST_SKIP() << kDictionary << " is missing: hunspell-en-us is not installed";
  }
  TempDir dir;
  BinaryRun refused = RunBinary(kPrepare, {kDictionary, dir.Path("words.txt")});
  EXPECT_EQ(refused.ExitStatus, 2);
  const std::string command = "unmunch " + kDictionary + " " + kAffixes + " > words.txt";
  EXPECT_EQ(refused.Err, "lexiform-prepare: " + kDictionary +
                             ": is a hunspell dictionary (a word count on line 1, flags after "
                             "'/'), not a word list; expand it first with '" + command +
                             "' (from Debian's hunspell-tools), or give --hunspell-stems to take "
                             "its words without the forms their flags make\n");
  EXPECT_TRUE(dir.Files().empty());

  // The stems: no count, no flags, and the words found in the dictionary.
  BinaryRun stems = RunBinary(kPrepare, {"--hunspell-stems", kDictionary, dir.Path("stems.txt")});
  EXPECT_EQ(stems.ExitStatus, 0) << stems.Err;
  std::optional<std::string> stemList = ReadFile(dir.Path("stems.txt"));
  ASSERT_TRUE(stemList);
  const std::vector<std::string> stemWords = Lines(*stemList, "\r\n");
  const std::set<std::string> stemSet(stemWords.begin(), stemWords.end());
  const std::optional<std::string> dictionary = ReadFile(kDictionary);
  ASSERT_TRUE(dictionary);
  EXPECT_EQ(stemSet.count(Lines(*dictionary, "\n")[0]), 0u) << "the word count is no word";
  for (const std::string& word : stemWords) {
    EXPECT_EQ(word.find('/'), std::string::npos) << word;
  }
  for (const char* word : {"hello", "world", "zebra", "aardvark"}) {
    EXPECT_EQ(stemSet.count(word), 1u) << word;
  }
  BinaryRun compile = RunBinary(LexiformBinary(), {dir.Path("stems.txt"), dir.Path("stems.dic")});
  ASSERT_EQ(compile.ExitStatus, 0) << compile.Out;
  BinaryRun found = RunBinary(kLookup, {dir.Path("stems.dic"), "hello", "zebra"});
  EXPECT_EQ(found.ExitStatus, 0) << found.Out;

  // The command the message gives, run as it stands, makes a list that
  // holds the stems and the forms their flags make.
  if (!CanRun("/usr/bin/unmunch")) {
    GTEST_SKIP() << "unmunch is missing: hunspell-tools is not installed";
  }
  BinaryRun expand = RunBinary(kBash, {"-c", "cd '" + dir.Dir() + "' && " + command});
  ASSERT_EQ(expand.ExitStatus, 0) << expand.Err;
  BinaryRun expanded = RunBinary(kPrepare, {dir.Path("words.txt"), dir.Path("prepared.txt")});
  EXPECT_EQ(expanded.ExitStatus, 0) << expanded.Err;
  std::optional<std::string> expandedList = ReadFile(dir.Path("prepared.txt"));
  ASSERT_TRUE(expandedList);
  const std::vector<std::string> words = Lines(*expandedList, "\r\n");
  const std::set<std::string> wordSet(words.begin(), words.end());
  EXPECT_GT(words.size(), stemWords.size() * 3 / 2);
  for (const char* word : {"hello", "hellos", "worlds", "zebras"}) {
    EXPECT_EQ(wordSet.count(word), 1u) << word;
  }
  std::printf("stems: %zu words; unmunch: %zu words\n", stemWords.size(), words.size());
}

// A list of which no word has a code page 437 byte: exit 1, the list
// written, and the loss said on its own line.
TEST(PrepareText, AListThatLosesEveryWordEndsWithStatusOne) {
  TempDir dir;
  WriteFile(dir.Path("uk.txt"),
            "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE\n\xD0\xBC\xD0\xBE\xD0\xB2\xD0\xB0\n"
            "\xD0\xBA\xD1\x96\xD1\x82\n");
  BinaryRun run = RunBinary(kPrepare, {dir.Path("uk.txt"), dir.Path("out.txt")});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_NE(run.Err.find("words: 0 kept (0.0 %), 3 dropped (100.0 %)\n"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("\nlexiform-prepare: " + dir.Path("uk.txt") +
                         ": no word of two letters or more is left, only one-letter words (0 of "
                         "3 words kept)\n"),
            std::string::npos)
      << run.Err;
  std::optional<std::string> out = ReadFile(dir.Path("out.txt"));
  ASSERT_TRUE(out);
  EXPECT_EQ(Lines(*out, "\r\n").size(), 26u);
}

// --- the README's recipes -------------------------------------------------

// The lines of the README's recipe `name`: the indented lines between
// "<!-- recipe: NAME -->" and "<!-- end of recipe -->", unindented.
std::string Recipe(const std::string& readme, const std::string& name) {
  const std::string open = "<!-- recipe: " + name + " -->\n";
  const std::size_t begin = readme.find(open);
  if (begin == std::string::npos) return "";
  const std::size_t end = readme.find("<!-- end of recipe -->", begin);
  if (end == std::string::npos) return "";
  std::string script;
  for (const std::string& line :
       Lines(readme.substr(begin + open.size(), end - begin - open.size()), "\n")) {
    if (line.rfind("    ", 0) == 0) script += line.substr(4) + "\n";
  }
  return script;
}

// Runs `script` in `dir` with the built programs first on PATH; stops at
// the first command that fails.
BinaryRun RunRecipe(const TempDir& dir, const std::string& script) {
  const std::string path = Folder(kPrepare) + ":" + Folder(LexiformBinary()) + ":" +
                           Folder(kLookup) + ":/usr/bin:/bin";
  return RunBinary(kBash, {"-e", "-o", "pipefail", "-c",
                           "export PATH='" + path + "'\ncd '" + dir.Dir() + "'\n" + script});
}

// Which of `words` the dictionary in `dir` has: lexiform-lookup's lines.
std::string Looked(const TempDir& dir, const std::vector<std::string>& words) {
  std::vector<std::string> args = {"--encoding=utf-8", dir.Path("words.dic")};
  args.insert(args.end(), words.begin(), words.end());
  return RunBinary(kLookup, args).Out;
}

TEST(PrepareText, TheReadmeRecipesAddAndRemoveWords) {
  std::optional<std::string> readme = ReadFile(std::string(LEXIFORM_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme);
  const std::string add = Recipe(*readme, "add words");
  const std::string remove = Recipe(*readme, "remove words");
  ASSERT_NE(add, "") << "no recipe for adding words in README.md";
  ASSERT_NE(remove, "") << "no recipe for removing words in README.md";

  TempDir dir;
  WriteFile(dir.Path("words-utf8.txt"), "zebra\n1st\nApple\nb\xC3\xBCro\ncolor\n");
  WriteFile(dir.Path("new-words.txt"), "Z\xC3\xBCrich\n2nd\nflavour\n");
  BinaryRun added = RunRecipe(dir, add);
  ASSERT_EQ(added.ExitStatus, 0) << added.Err;
  EXPECT_EQ(ReadFile(dir.Path("words-utf8.txt")),
            "zebra\n1st\nApple\nb\xC3\xBCro\ncolor\nZ\xC3\xBCrich\n2nd\nflavour\n");
  EXPECT_EQ(Looked(dir, {"zebra", "1st", "apple", "b\xC3\xBCro", "z\xC3\xBCrich", "2nd", "flavour"}),
            "zebra found\n1st found\napple found\nb\xC3\xBCro found\nz\xC3\xBCrich found\n"
            "2nd found\nflavour found\n");

  WriteFile(dir.Path("unwanted.txt"), "apple\n1st\n");
  BinaryRun removed = RunRecipe(dir, remove);
  ASSERT_EQ(removed.ExitStatus, 0) << removed.Err;
  EXPECT_EQ(ReadFile(dir.Path("words-utf8.txt")),
            "zebra\nb\xC3\xBCro\ncolor\nZ\xC3\xBCrich\n2nd\nflavour\n");
  EXPECT_EQ(Looked(dir, {"apple", "1st", "zebra", "2nd", "z\xC3\xBCrich"}),
            "apple not found\n1st not found\nzebra found\n2nd found\nz\xC3\xBCrich found\n");
  EXPECT_FALSE(Exists(dir.Path("words-utf8.new")));
}

}  // namespace
}  // namespace lexiform::testing
