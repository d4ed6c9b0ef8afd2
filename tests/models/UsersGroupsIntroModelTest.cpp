#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "NoticeChecks.h"
#include "UserManagerTestSupport.h"
#include "formats/LineList.h"
#include "models/UsersGroupsIntroModel.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

using test::Crlf;
using test::NoticeOf;
using test::ScriptedPrompts;
using test::TempFolder;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Outcome = UsersGroupsIntroOutcome;

class UsersGroupsIntroModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the basic options page leaves behind.
        state.userFilePath = folder.File("default.user");
        state.allowFilePath = folder.File("default.allow");
    }

    std::vector<std::string> UserLines() const { return state.userLines.Lines(); }

    // folder and state must stay declared before page: members are initialised in the order of
    // declaration, and the initialiser of page uses both.
    TempFolder folder;
    WizardState state;
    UsersGroupsIntroModel page{state, folder.path()};
    ScriptedPrompts prompts;
};

TEST_F(UsersGroupsIntroModelTest, OneUsersFileOpensWithoutAskingAndIsLoaded) {
    WriteBytes(folder.File("site.user"),
               Crlf({"a:2::g:1:0:0:0:0:0:0:0::", "b:2::g:1:0:0:0:0:0:0:0::"}));
    WriteBytes(folder.File("notes.txt"), "x");
    const Outcome outcome = page.Open(prompts);
    EXPECT_TRUE(outcome.notices.empty());
    EXPECT_TRUE(outcome.showPath);
    EXPECT_THAT(prompts.asked, IsEmpty());
    EXPECT_EQ(page.path(), folder.File("site.user"));
    EXPECT_EQ(state.userFilePath, folder.File("site.user"));
    EXPECT_THAT(UserLines(), ElementsAre("a:2::g:1:0:0:0:0:0:0:0::", "b:2::g:1:0:0:0:0:0:0:0::"));
}

// The page tells of a users file holding a line the reader splits when it reads it, once,
// and lets the design go on; Finish is what refuses to write it back.
TEST_F(UsersGroupsIntroModelTest, AnOverLongRecordIsToldWhenTheFileIsRead) {
    const std::string record = "bob:2:pw:staff:1:0:0:0:0:0:0:0:" + std::string(560, 'n') + ":eng";
    WriteBytes(folder / "site.user", Crlf({"alice:2::g:1:0:0:0:0:0:0:0::", record}));
    const Outcome opened = page.Open(prompts);
    const LongLine* told = NoticeOf<LongLine>(opened);
    ASSERT_TRUE(told) << testing::PrintToString(opened.notices);
    EXPECT_FALSE(opened.stopped()) << "the design goes on";
    EXPECT_EQ(told->file, folder / "site.user");
    EXPECT_EQ(told->lineNumber, 2u);
    EXPECT_EQ(told->bytes, record.size());
    EXPECT_TRUE(state.userLines.longLine());

    const Outcome next = page.Next(page.path());
    EXPECT_TRUE(next.notices.empty()) << "told once";
    EXPECT_EQ(next.move, Outcome::Move::NextPage);
    EXPECT_TRUE(state.userLines.longLine()) << "the list still may not be written";
}

TEST_F(UsersGroupsIntroModelTest, NoneOrSeveralUsersFilesAskWithMessage140) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::optional<std::string> answer;  // a name in the case's folder; nullopt: cancel
        std::string expected;
    };
    // In the first case b.user is created before a.user, yet a.user is expected, so "first found"
    // does not mean first created.
    const std::vector<Case> cases = {
        {"two files, cancelled: the first found", {"b.user", "a.user"}, std::nullopt, "a.user"},
        {"none, cancelled: the path held before", {}, std::nullopt, "default.user"},
        {"none, a new name typed", {}, "new", "new.user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        for (const auto& file : c.files) WriteBytes(here / file, "");
        UsersGroupsIntroModel inHere(state, here.path());
        // The state is shared by all cases and holds the path of the one before, so it is set anew
        // each time. This happens after inHere is built, so the second case passes only if the
        // page reads the path when Open runs.
        state.userFilePath = here / "default.user";
        prompts.asked.clear();
        // The queue gets exactly one element even for a cancel, because a nullopt element is an
        // answer while an empty queue is a failure. In the third case the answer has no extension,
        // and the page has to add ".user" to it.
        prompts.openAnswers = {c.answer ? std::optional(here / *c.answer) : std::nullopt};
        inHere.Open(prompts);
        EXPECT_THAT(prompts.asked, ElementsAre("not found users", "open users"));
        EXPECT_EQ(inHere.path(), here / c.expected);
        EXPECT_EQ(state.userFilePath, here / c.expected);
    }
}

TEST_F(UsersGroupsIntroModelTest, SetupFindsTheOneAllowFileAndOpensTheDialog) {
    WriteBytes(folder.File("site.user"), "");
    WriteBytes(folder.File("site.allow"), "");
    page.Open(prompts);
    const Outcome outcome = page.SetupUsersAndGroups(page.path(), prompts);
    EXPECT_TRUE(outcome.openUserManager);
    // The command takes the box text as it is, so the view has no new path to show, although the
    // allow path in the state has changed.
    EXPECT_FALSE(outcome.showPath);
    EXPECT_THAT(prompts.asked, IsEmpty());
    EXPECT_EQ(state.allowFilePath, folder.File("site.allow"));
}

TEST_F(UsersGroupsIntroModelTest, SetupWithAnEmptyBoxAndBothChoosersCancelledUsesDefaults) {
    state.allowFilePath = folder.File("chosen-before.allow");
    prompts.openAnswers = {std::nullopt};
    page.Open(prompts);
    prompts.asked.clear();
    prompts.openAnswers = {std::nullopt, std::nullopt};
    // A path outside the folder tells the two fallbacks apart: for users the result is
    // default.user in the page's folder, not the path held before, while the allow path held
    // before is kept.
    state.userFilePath = "/elsewhere/x.user";
    const Outcome outcome = page.SetupUsersAndGroups("", prompts);
    EXPECT_THAT(prompts.asked,
                ElementsAre("not found users", "open users", "not found allow", "open allow"));
    EXPECT_TRUE(outcome.openUserManager);
    EXPECT_EQ(state.userFilePath, folder.File("default.user"));
    EXPECT_EQ(state.allowFilePath, folder.File("chosen-before.allow"));
    EXPECT_EQ(page.path(), "");  // the box is not changed by the command
}

TEST_F(UsersGroupsIntroModelTest, BrowseThenNextLoadsExactlyTheChosenFile) {
    WriteBytes(folder.File("first.user"), Crlf({"old:2::g:1:0:0:0:0:0:0:0::"}));
    WriteBytes(folder.File("other.data"), Crlf({"new:2::g:1:0:0:0:0:0:0:0::"}));
    page.Open(prompts);
    EXPECT_THAT(UserLines(), ElementsAre("old:2::g:1:0:0:0:0:0:0:0::"));

    prompts.openAnswers = {std::nullopt};
    EXPECT_FALSE(page.Browse(prompts).showPath);
    EXPECT_EQ(page.path(), folder.File("first.user"));

    // The extension ".data" must survive, since only a name typed without one is completed. The
    // single line expected after Next shows that loading replaces the old list instead of adding
    // to it.
    prompts.openAnswers = {folder.File("other.data")};
    EXPECT_TRUE(page.Browse(prompts).showPath);
    EXPECT_EQ(page.path(), folder.File("other.data"));
    const Outcome next = page.Next(page.path());
    EXPECT_EQ(next.move, Outcome::Move::NextPage);
    EXPECT_THAT(UserLines(), ElementsAre("new:2::g:1:0:0:0:0:0:0:0::"));
}

TEST_F(UsersGroupsIntroModelTest, NextAndBackTakeTheBoxCancelEndsTheProgram) {
    WriteBytes(folder.File("typed.user"), Crlf({"t:2::g:1:0:0:0:0:0:0:0::"}));
    // Open was not called, so the path can only come from the argument. Back loads the file just
    // as Next does, so leaving in either direction keeps what was typed.
    const Outcome back = page.Back(folder.File("typed.user"));
    EXPECT_EQ(back.move, Outcome::Move::PreviousPage);
    EXPECT_EQ(state.userFilePath, folder.File("typed.user"));
    EXPECT_THAT(UserLines(), ElementsAre("t:2::g:1:0:0:0:0:0:0:0::"));
    EXPECT_EQ(page.Cancel().move, Outcome::Move::EndProgram);
}

TEST_F(UsersGroupsIntroModelTest, UnreadableFilesAndOverLongPathsKeepThePageOpen) {
    std::filesystem::create_directory(folder.File("dir.user"));
    const Outcome unreadable = page.Next(folder.File("dir.user"));
    EXPECT_EQ(unreadable.move, Outcome::Move::Stay);
    const FileError* error = NoticeOf<FileError>(unreadable);
    ASSERT_TRUE(error);
    EXPECT_TRUE(unreadable.stopped());
    EXPECT_THAT(error->what(), ::testing::HasSubstr("dir.user"));

    const std::string tooLong = "/" + std::string(300, 'p') + ".user";
    const Outcome refused = page.Next(tooLong);
    EXPECT_EQ(refused.move, Outcome::Move::Stay);
    EXPECT_TRUE(NoticeOf<FormatProblem>(refused));
    EXPECT_NE(state.userFilePath, tooLong);
}

}  // namespace
}  // namespace ftpd
