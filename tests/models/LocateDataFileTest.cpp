/*
 * Checks how an edit action settles on a data file for each of its steps. Locate searches a folder
 * and stores the path it finds in the WizardState, or says that the user must choose; Chosen then
 * takes the user's answer, or nullopt for a cancel. Both write to the state passed in when the
 * action was made, so the tests read results from there as well as from the returned notices. Real
 * files in a temporary folder serve the searches, while the tests of Chosen pass plain path
 * strings.
 */
#include "models/LocateDataFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "formats/FormatLimits.h"

#include "NoticeChecks.h"
#include "TempFolder.h"

namespace ftpd {
namespace {

TEST(LocateDataFileTest, ExactlyOneMatchIsTakenWithoutAsking) {
    test::TempFolder folder;
    folder.Touch("site.user");
    folder.Touch("site.allow");
    WizardState state;
    auto action = EditAction::EditUsers(state, folder.path());
    for (const auto kind : action.steps()) EXPECT_FALSE(action.Locate(kind).mustChoose);
    EXPECT_EQ(state.userFilePath, (folder.path() / "site.user").string());
    EXPECT_EQ(state.allowFilePath, (folder.path() / "site.allow").string());
}

TEST(LocateDataFileTest, NoneOrSeveralMatchesAskTheUserWithTheTypesMessage) {
    test::TempFolder folder;
    folder.Touch("b.user");
    folder.Touch("a.user");
    folder.Touch("x.user.bak");
    WizardState state;
    auto users = EditAction::EditUsers(state, folder.path());
    const auto several = users.Locate(DataFileKind::Users);
    EXPECT_TRUE(several.mustChoose);
    EXPECT_EQ(test::MessagesOf<WizardMessage>(several.notices),
              std::vector<std::optional<WizardMessage>>{WizardMessage::NoUserFileFound});
    // Having to ask does not leave the path empty: the first name is stored already, and it is
    // a.user although b.user was created before it.
    EXPECT_EQ(state.userFilePath, (folder.path() / "a.user").string()) << "first by name";

    const auto none = users.Locate(DataFileKind::Allow);
    EXPECT_TRUE(none.mustChoose);
    EXPECT_EQ(test::MessagesOf<WizardMessage>(none.notices),
              std::vector<std::optional<WizardMessage>>{WizardMessage::NoAllowFileFound});
    EXPECT_TRUE(state.allowFilePath.empty());

    auto vfs = EditAction::EditVfs(state, folder.path());
    EXPECT_EQ(vfs.steps().front(), DataFileKind::Vfs);
    const auto noVfs = vfs.Locate(DataFileKind::Vfs);
    EXPECT_TRUE(noVfs.mustChoose);
    EXPECT_TRUE(noVfs.notices.empty()) << "the vfs step has no message";
}

// The added extension depends on the step: /srv/new becomes /srv/new.user for Users. A name that
// has an extension keeps it even when it is not the step's own, so /srv/a.txt is accepted for
// Allow.
TEST(LocateDataFileTest, ChosenNamesGetThePatternsExtensionAndCancelEndsTheAction) {
    WizardState state;
    auto action = EditAction::EditUsers(state, "/srv");
    EXPECT_TRUE(action.Chosen(DataFileKind::Users, std::string("/srv/new")).accepted);
    EXPECT_EQ(state.userFilePath, "/srv/new.user");
    EXPECT_TRUE(action.Chosen(DataFileKind::Allow, std::string("/srv/a.txt")).accepted);
    EXPECT_EQ(state.allowFilePath, "/srv/a.txt");
    const auto cancelled = action.Chosen(DataFileKind::Allow, std::nullopt);
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_TRUE(cancelled.notices.empty());
    EXPECT_EQ(state.allowFilePath, "/srv/a.txt") << "a cancel changes nothing";
}

// The refusal names the path as it would have been stored: a name that fits only until its
// extension is added is the one the message must show with it.
TEST(LocateDataFileTest, APathTooLongForTheServerIsRefused) {
    // The first path is 266 bytes long as chosen. The second has 251 bytes and reaches 256 once
    // .user is added.
    const struct {
        std::string chosen;
        std::string refused;
    } cases[] = {
        {"/" + std::string(260, 'a') + ".user", "/" + std::string(260, 'a') + ".user"},
        {"/" + std::string(250, 'a'), "/" + std::string(250, 'a') + ".user"},
    };
    for (const auto& c : cases) {
        WizardState state;
        auto action = EditAction::EditUsers(state, "/srv");
        const auto taken = action.Chosen(DataFileKind::Users, c.chosen);
        EXPECT_FALSE(taken.accepted);
        ASSERT_EQ(taken.notices.size(), 1U);
        EXPECT_FALSE(taken.notices[0].warning());
        const auto* tooLong = taken.notices[0].As<PathTooLong>();
        ASSERT_NE(tooLong, nullptr);
        EXPECT_EQ(tooLong->path, c.refused);
        EXPECT_TRUE(state.userFilePath.empty());
    }
}

// A match the server could not read whole is not stored: the user is asked instead, told
// why in place of the type's "cannot find" message.
TEST(LocateDataFileTest, AMatchTooLongForTheServerIsToldAndNotStored) {
    test::TempFolder folder;
    std::filesystem::path deep = folder.path();
    while (deep.string().size() <= kMaxPathBytes) deep /= std::string(60, 'd');
    // The folder's own path is over the limit by now, so the file in it is too, however short the
    // temporary folder's path is. The length comes from many 60-byte names because file systems
    // also limit each single name.
    std::filesystem::create_directories(deep);
    test::WriteBytes(deep / "site.user", "");
    WizardState state;
    auto action = EditAction::EditUsers(state, deep);
    const auto located = action.Locate(DataFileKind::Users);
    // There is exactly one match here, which would otherwise be taken without asking.
    EXPECT_TRUE(located.mustChoose);
    ASSERT_EQ(located.notices.size(), 1U);
    const auto* tooLong = located.notices[0].As<PathTooLong>();
    ASSERT_NE(tooLong, nullptr);
    EXPECT_EQ(tooLong->path, (deep / "site.user").string());
    EXPECT_TRUE(state.userFilePath.empty());
}

TEST(LocateDataFileTest, DefaultExtensionOnlyForNamesWithoutOne) {
    // Only a dot inside the last name counts: the one in the folder a.d does not, nor does the
    // leading dot of .hidden.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b", "/a/b.vfs"},     {"/a/b.vfs", "/a/b.vfs"},         {"/a/b.txt", "/a/b.txt"},
        {"/a.d/b", "/a.d/b.vfs"}, {"/a/.hidden", "/a/.hidden.vfs"}, {"b", "b.vfs"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(WithDefaultExtension(in, "vfs"), out) << in;
}

}  // namespace
}  // namespace ftpd
