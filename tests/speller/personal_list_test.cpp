// The personal word list: read, added to, and written back by replacing
// the file in one step, so that no failure loses the old list.
#include <gtest/gtest.h>

#include <cerrno>

#include "speller/file_replacement.h"
#include "speller/personal_list.h"
#include "tests/dictionary/record_writer.h"
#include "tests/support/fake_os.h"

namespace lexiform {
namespace {

using testing::CompileWords;
using testing::FakeOs;
using testing::OsCall;

class PersonalListTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so words added to the speller or files written in
  // one test are not seen by the next.
  void SetUp() override {
    os_.SetFile("dict", dictionary_);
    ASSERT_TRUE(speller_.Load("dict").Ok());
  }
  std::string Content(const std::string& name) { return testing::ToString(os_.File(name)); }
  // Compared before and after a failed save, this count shows whether a temporary file was left
  // behind.
  std::size_t Names() { return os_.Names().size(); }

  // Compiled before the fake system of the test is made: only one can be.
  testing::Bytes dictionary_ = CompileWords({"b", "cat", "dog"}).File;
  // Must stay declared after `dictionary_`: members are built in order of declaration, and higher
  // up this one would already be alive while CompileWords runs.
  FakeOs os_;
  Speller speller_;
};

TEST_F(PersonalListTest, WordsAreReadAddedAndSaved) {
  // Holds the awkward cases together: a CR LF ending, an empty line, a word with letters outside
  // code page 437, and a last line without a newline.
  os_.SetFile("words", std::string("zorblat\r\nquux\n\nsm\u00f8rbr\u00f8d\nna\u00efvet\u00e9"));
  PersonalList list("words");
  ASSERT_EQ(list.Read(speller_), 0);
  EXPECT_EQ(speller_.CheckUtf8("zorblat"), Verdict::Correct);
  EXPECT_EQ(speller_.CheckUtf8("Quux"), Verdict::Correct);
  EXPECT_EQ(speller_.CheckUtf8("na\u00efvet\u00e9"), Verdict::Correct);
  EXPECT_FALSE(list.Changed());
  EXPECT_TRUE(list.Add("frobnicate", speller_));
  // The second call answers true as well, yet the saved text below has the word once.
  EXPECT_TRUE(list.Add("frobnicate", speller_));
  // The file keeps one word to a line, so a word with a newline in it would come back as two.
  EXPECT_FALSE(list.Add("two\nlines", speller_));
  EXPECT_FALSE(list.Add("", speller_));
  EXPECT_TRUE(list.Changed());
  EXPECT_EQ(speller_.CheckUtf8("frobnicate"), Verdict::Correct);
  ASSERT_EQ(list.Save(), 0);
  EXPECT_FALSE(list.Changed());
  // The carriage return is gone, while the empty line and the word the speller cannot hold are
  // kept. The last old line gains its newline, without which "frobnicate" would run on from it.
  EXPECT_EQ(Content("words"),
            "zorblat\nquux\n\nsm\u00f8rbr\u00f8d\nna\u00efvet\u00e9\nfrobnicate\n");
  // Read again by another speller.
  Speller again;
  ASSERT_TRUE(again.Load("dict").Ok());
  PersonalList reread("words");
  ASSERT_EQ(reread.Read(again), 0);
  EXPECT_EQ(again.CheckUtf8("frobnicate"), Verdict::Correct);
}

TEST_F(PersonalListTest, AMissingFileIsAnEmptyListAndIsCreated) {
  PersonalList list("new-words");
  ASSERT_EQ(list.Read(speller_), 0);
  EXPECT_TRUE(list.Words().empty());
  list.Add("zorblat", speller_);
  ASSERT_EQ(list.Save(), 0);
  EXPECT_EQ(Content("new-words"), "zorblat\n");
}

TEST_F(PersonalListTest, AFileThatCannotBeReadIsAnError) {
  os_.SetFile("words", std::string("zorblat\n"));
  // Loading the dictionary in SetUp has already used some reads. One past the count so far names
  // the next read, which is the list's own.
  os_.FailNth(OsCall::Read, os_.CountOf(OsCall::Read) + 1, EIO);
  PersonalList list("words");
  EXPECT_EQ(list.Read(speller_), EIO);
}

TEST_F(PersonalListTest, AFailedSaveLeavesTheOldFileAndNoNewOne) {
  for (OsCall call : {OsCall::CreateUnique, OsCall::SetPermissions, OsCall::Write, OsCall::Close,
                      OsCall::Rename, OsCall::MayWrite}) {
    // Written again in each round, so that every failing call meets the same old content.
    os_.SetFile("words", std::string("old\n"));
    const std::size_t names = Names();
    PersonalList list("words");
    ASSERT_EQ(list.Read(speller_), 0);
    list.Add("new", speller_);
    os_.ClearFaults();
    // Set after the list has been read and added to, so that the fault strikes inside Save. A
    // fault counted from the start could be used up by an earlier call.
    os_.FailNth(call, os_.CountOf(call) + 1, EIO);
    EXPECT_EQ(list.Save(), EIO) << static_cast<int>(call);
    EXPECT_EQ(Content("words"), "old\n");
    EXPECT_EQ(Names(), names) << static_cast<int>(call);
    // The new word is still unsaved, so the list has to go on saying so; otherwise a caller that
    // asks Changed first would not try again.
    EXPECT_TRUE(list.Changed());
    os_.ClearFaults();
  }
}

TEST_F(PersonalListTest, ReplacementKeepsPermissionsAndFollowsLinks) {
  os_.SetFile("real", std::string("old\n"));
  os_.SetPermissions("real", 0600);
  os_.SetLink("link", "real");
  // A rename onto the name "link" would put a plain file in the link's place. The new text must
  // instead arrive in "real", and the file that replaces it must take over the 0600.
  ASSERT_EQ(ReplaceFileContents("link", "new\n"), 0);
  EXPECT_EQ(Content("real"), "new\n");
  EXPECT_EQ(os_.PermissionsOf("real"), 0600);
  EXPECT_TRUE(os_.Exists("link"));
  // Renaming over a special file would put an ordinary one in its place, so it is refused with
  // EINVAL.
  os_.SetSpecial("device");
  EXPECT_EQ(ReplaceFileContents("device", "x"), EINVAL);
  EXPECT_EQ(ReplaceFileContents("", "x"), ENOENT);
}

}  // namespace
}  // namespace lexiform
