/*
 * Drives the user manager's model as its dialog would and checks the result in three places: the
 * notices and focus a command returns, the values and boxes shown next, and the bytes left in the
 * users and allow files. A test usually writes its files, calls Initialise, takes a form filled
 * from what the model shows, edits one or two fields and passes it to a command. The model and the
 * test share one WizardState, so paths and lines changed on one side are seen on the other.
 * Further tests make writes fail, feed over-long or binary lines, and run fifty processes on the
 * same two files.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "NoticeChecks.h"
#include "UserManagerTestSupport.h"
#include "formats/LineList.h"
#include "models/UserManagerModel.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

using test::Crlf;
using test::FormOf;
using test::Inode;
using test::Mode;
using test::NoticeOf;
using test::ReadBytes;
using test::Says;
using test::ScriptedPrompts;
using test::TempFolder;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;
using Control = UserManagerControl;

// The fields in order are name, level, password, group, allowed, download limit, upload limit,
// ratio, logins, IP checking off, downloaded, uploaded, note and language. Here the password is
// empty and the upload limit is 0, which shows as off.
const std::string kExample = "alice:2::staff:1:50:0:3:2:0:1200:400:night shift:eng";

// Cuts at CR LF only. The end of the last line adds no empty entry, so "a\r\nb\r\n" gives a and b,
// while text after the last CR LF is kept as a line of its own.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        // With no CR LF left, the substr above has already clamped its huge length to the end of
        // the text. The loop must stop here, because npos + 2 wraps round to 1 and would start the
        // cutting again near the front.
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

// Gives each test a fresh folder, state and model. The model is built before SetUp names the
// files, and nothing is read until the test calls Initialise, so a test writes its files first.
class UserManagerModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.userFilePath = users;
        state.allowFilePath = allow;
    }

    // Selects `name` in the user box, as a click in its list does.
    void Select(const std::string& name) {
        // A name that is not in the box gives a negative index. The failed ASSERT then leaves only
        // this helper: the test goes on with the user that was shown before.
        const long index = model.users().Find(name);
        ASSERT_GE(index, 0) << name;
        model.ShowSelectedUser(index);
    }

    // Everything but the name comes from what the model shows at the moment. On an empty list that
    // means the new-user defaults; with a user shown, the added record takes over that user's
    // level, group, limits and so on.
    UserManagerOutcome Add(const std::string& name) {
        UserManagerForm form = FormOf(model);
        form.userName = name;
        return model.AddUser(form);
    }

    // Members are built in the order they are declared: the folder must come before the two paths
    // made from it, and the state before the model that works on it.
    TempFolder folder;
    std::string users = folder.File("site.user");
    std::string allow = folder.File("site.allow");
    WizardState state;
    UserManagerModel model{state};
};

TEST_F(UserManagerModelTest, MissingOrEmptyUsersFileOpensWithNewUserDefaults) {
    // The missing file has to come first, since the second pass creates the empty one. Both passes
    // use the same model, so Initialise also has to give the defaults when called again.
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists ? "empty file" : "missing file");
        if (fileExists) WriteBytes(users, "");
        const UserManagerOutcome outcome = model.Initialise();
        EXPECT_TRUE(outcome.notices.empty());
        EXPECT_TRUE(outcome.showValues);
        EXPECT_TRUE(model.users().empty());
        EXPECT_TRUE(model.groups().empty());
        EXPECT_TRUE(model.addresses().empty());
        EXPECT_EQ(model.level(), -1);
        EXPECT_EQ(model.language(), 0);  // "default"
        EXPECT_TRUE(model.values().accountAllowed);
        EXPECT_EQ(model.windowTitle(), users);
        EXPECT_EQ(std::filesystem::exists(users), fileExists);  // opening writes nothing
    }
}

TEST_F(UserManagerModelTest, AddUserOnEmptyFileWritesDefaultRecordReadableByOwnerOnly) {
    model.Initialise();
    const UserManagerOutcome outcome = Add("alice");
    EXPECT_TRUE(outcome.notices.empty());
    // No level is chosen (-1) and is written as 4; password, group and note are empty, the account
    // is allowed, the seven numbers after that are 0, and language entry 0 is written as
    // "default".
    EXPECT_EQ(ReadBytes(users), "alice:4:::1:0:0:0:0:0:0:0::default\r\n");
    EXPECT_EQ(Mode(users), 0600u);
    EXPECT_THAT(model.users().entries(), ElementsAre("alice"));
    EXPECT_EQ(model.users().selected(), 0);
    EXPECT_EQ(model.values().userName, "alice");
    EXPECT_EQ(state.userLines.size(), 1u);
}

TEST_F(UserManagerModelTest, ExistingFileKeepsItsModeWhenRewritten) {
    WriteBytes(users, Crlf({kExample}));
    // 0640 differs from the 0600 a new file gets, so a rewrite that treated the file as new would
    // show up here.
    std::filesystem::permissions(users, std::filesystem::perms(0640));
    model.Initialise();
    Add("bob");
    EXPECT_EQ(Mode(users), 0640u);
}

TEST_F(UserManagerModelTest, ExampleRecordIsShownAndWrittenBackIdentically) {
    WriteBytes(users, Crlf({kExample}));
    model.Initialise();
    const UserManagerValues& v = model.values();
    EXPECT_EQ(v.userName, "alice");
    EXPECT_EQ(model.level(), 2);
    EXPECT_EQ(v.password, "");
    EXPECT_EQ(v.group, "staff");
    EXPECT_EQ(model.groups().SelectedText(), "staff");
    EXPECT_TRUE(v.accountAllowed);
    EXPECT_TRUE(v.downloadLimitOn);
    EXPECT_EQ(v.downloadLimit, 50u);
    EXPECT_FALSE(v.uploadLimitOn);
    EXPECT_TRUE(v.ratioOn);
    EXPECT_EQ(v.ratio, 3u);
    EXPECT_TRUE(v.maxLoginsOn);
    EXPECT_EQ(v.maxLogins, 2u);
    EXPECT_FALSE(v.ipCheckingDisabled);
    EXPECT_EQ(v.downloaded, 1200u);
    EXPECT_EQ(v.uploaded, 400u);
    EXPECT_EQ(v.note, "night shift");
    EXPECT_EQ(model.language(), 1);  // "eng-english"
    EXPECT_TRUE(model.NumberBoxEnabled(UserLimit::Download));
    EXPECT_FALSE(model.NumberBoxEnabled(UserLimit::Upload));

    // An update with nothing edited must give back the same bytes. This covers values whose shown
    // form differs from the stored one, such as "eng" for the box entry "eng-english" and 0 for a
    // limit that is off.
    EXPECT_TRUE(model.UpdateUser(FormOf(model)).notices.empty());
    EXPECT_EQ(ReadBytes(users), Crlf({kExample}));
}

TEST_F(UserManagerModelTest, FieldsReadByTheFileRulesAndWrittenBackByTheDialog) {
    struct Case {
        const char* name;
        std::string line;
        std::function<void(const UserManagerModel&)> check;
        std::string written;
    };
    // Each line is put in the file as it stands, shown, checked, and then written by an update
    // with no edits. Where `written` differs from `line`, the dialog has put its own form in place
    // of the stored one: level 7 becomes 4, and the unknown language "fra" becomes empty.
    const std::vector<Case> cases = {
        {"level 4 is no level", "bob:4:pw:g:1:0:0:0:0:0:0:0:n:eng",
         [](const UserManagerModel& m) { EXPECT_EQ(m.level(), -1); },
         "bob:4:pw:g:1:0:0:0:0:0:0:0:n:eng"},
        {"level 7 is no level, written as 4", "bob:7:pw:g:1:0:0:0:0:0:0:0:n:eng",
         [](const UserManagerModel& m) { EXPECT_EQ(m.level(), -1); },
         "bob:4:pw:g:1:0:0:0:0:0:0:0:n:eng"},
        {"empty language is none", "bob:3:pw:g:1:0:0:0:0:0:0:0:n:",
         [](const UserManagerModel& m) { EXPECT_EQ(m.language(), -1); },
         "bob:3:pw:g:1:0:0:0:0:0:0:0:n:"},
        {"unknown language is none, written empty", "bob:3:pw:g:1:0:0:0:0:0:0:0:n:fra",
         [](const UserManagerModel& m) { EXPECT_EQ(m.language(), -1); },
         "bob:3:pw:g:1:0:0:0:0:0:0:0:n:"},
        {"limit 0 is off, empty limit is on with 0", "bob:0:pw:g:1:0::0:0:0:0:0:n:cht",
         [](const UserManagerModel& m) {
             // The limits in this line are "0" and an empty field. The empty one counts as on with
             // the number 0, but it is written as 0, so the next reading of the file would show it
             // as off.
             EXPECT_FALSE(m.values().downloadLimitOn);
             EXPECT_TRUE(m.values().uploadLimitOn);
             EXPECT_EQ(m.values().uploadLimit, 0u);
             EXPECT_TRUE(m.NumberBoxEnabled(UserLimit::Upload));
         },
         "bob:0:pw:g:1:0:0:0:0:0:0:0:n:cht"},
        {"empty on/off fields are on", "bob:1:pw:g::0:0:0:0::0:0:n:jpn",
         [](const UserManagerModel& m) {
             // The fifth and tenth fields are empty here, and both count as set. The update then
             // writes them out as 1.
             EXPECT_TRUE(m.values().accountAllowed);
             EXPECT_TRUE(m.values().ipCheckingDisabled);
         },
         "bob:1:pw:g:1:0:0:0:0:1:0:0:n:jpn"},
        {"largest counters read back", "bob:1:pw:g:1:0:0:0:0:0:4294967295:4294967295:n:default",
         [](const UserManagerModel& m) {
             // 4294967295 is 2^32 - 1, the largest value of 32 unsigned bits. It must pass through
             // reading, the form's text and writing without being cut or turning negative.
             EXPECT_EQ(m.values().downloaded, 4294967295u);
             EXPECT_EQ(m.values().uploaded, 4294967295u);
         },
         "bob:1:pw:g:1:0:0:0:0:0:4294967295:4294967295:n:default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(users, Crlf({c.line}));
        model.Initialise();
        c.check(model);
        model.UpdateUser(FormOf(model));
        EXPECT_EQ(ReadBytes(users), Crlf({c.written}));
    }
}

TEST_F(UserManagerModelTest, AddUserOnExistingNameReplacesItsRecord) {
    WriteBytes(users, Crlf({"carol:3:c:g:1:0:0:0:0:0:0:0::default", kExample}));
    model.Initialise();
    // The first pass replaces the record read from the file, the second the one the model has just
    // written. Two lines at the end show that neither pass left an older alice behind.
    for (const char* password : {"one", "two"}) {
        UserManagerForm form = FormOf(model);
        form.userName = "alice";
        form.password = password;
        EXPECT_TRUE(model.AddUser(form).notices.empty());
    }
    const auto lines = LinesOf(ReadBytes(users));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr("alice:2:two:")));
    EXPECT_THAT(lines, ::testing::Contains("carol:3:c:g:1:0:0:0:0:0:0:0::default"));
}

TEST_F(UserManagerModelTest, BoxesSortIgnoringCaseAndEveryChangeShowsTheFirstUser) {
    WriteBytes(users, Crlf({"carol:3::g2:1:0:0:0:0:0:0:0::", "bob:3::G1:1:0:0:0:0:0:0:0::",
                            "alice:3::g2:1:0:0:0:0:0:0:0::", "Bob:3::a:1:0:0:0:0:0:0:0::"}));
    model.Initialise();
    // Names that differ only in case are separate users, so both Bob and bob are listed. The group
    // g2, used by two records, is listed once.
    EXPECT_THAT(model.users().entries(), ElementsAre("alice", "Bob", "bob", "carol"));
    EXPECT_THAT(model.groups().entries(), ElementsAre("a", "G1", "g2"));
    EXPECT_EQ(model.values().userName, "alice");

    Add("dave");
    EXPECT_EQ(model.users().selected(), 0);
    EXPECT_EQ(model.values().userName, "alice");

    // After a change the box goes back to its first entry, whichever user was changed: updating
    // carol shows alice again. The delete below therefore takes alice, and Bob moves up to be
    // shown.
    Select("carol");
    EXPECT_EQ(model.values().userName, "carol");
    model.UpdateUser(FormOf(model));
    EXPECT_EQ(model.values().userName, "alice");

    EXPECT_TRUE(model.DeleteUser(FormOf(model)).notices.empty());
    EXPECT_THAT(model.users().entries(), ElementsAre("Bob", "bob", "carol", "dave"));
    EXPECT_EQ(model.values().userName, "Bob");
}

TEST_F(UserManagerModelTest, UpdateUsesTheSelectedEntryNotATypedName) {
    WriteBytes(users, Crlf({kExample}));
    model.Initialise();
    UserManagerForm form = FormOf(model);
    // The typed name must have no effect on an update. If it were used, the file would hold a
    // record for "typed", or alice would have been renamed.
    form.userName = "typed";
    form.note = "changed";
    model.UpdateUser(form);
    EXPECT_EQ(LinesOf(ReadBytes(users)),
              std::vector<std::string>{"alice:2::staff:1:50:0:3:2:0:1200:400:changed:eng"});
}

TEST_F(UserManagerModelTest, EmptyUserNameIsRefusedWithMessage139AndNothingWritten) {
    WriteBytes(users, Crlf({kExample}));
    model.Initialise();
    // Comparing bytes would miss a rewrite with the same contents. A rewrite puts a new file in
    // place and so changes the inode, which makes an equal inode the proof that nothing was
    // written.
    const ino_t before = Inode(users);

    UserManagerForm typedNothing = FormOf(model);
    typedNothing.userName.clear();
    EXPECT_TRUE(Says(model.AddUser(typedNothing), UserManagerMessage::UserNameEmpty));
    EXPECT_TRUE(Says(model.DeleteUser(typedNothing), UserManagerMessage::UserNameEmpty));

    // Add user and Delete user go by the typed name and were refused above although alice was
    // selected. Update user and Add address go by the selected entry, so they are tested with the
    // selection taken away.
    model.ShowSelectedUser(-1);  // no entry selected
    EXPECT_TRUE(Says(model.UpdateUser(FormOf(model)), UserManagerMessage::UserNameEmpty));
    UserManagerForm withAddress = FormOf(model);
    withAddress.address = "10.0.0.";
    EXPECT_TRUE(Says(model.AddAddress(withAddress), UserManagerMessage::UserNameEmpty));

    EXPECT_EQ(Inode(users), before);
    EXPECT_FALSE(std::filesystem::exists(allow));
}

// The Allow IP box takes what the server reads, the rule `check` applies; entries already in
// the file are still shown as they are.
TEST_F(UserManagerModelTest, AddressesTheServerCannotReadAreRefusedAndOldOnesShown) {
    WriteBytes(users, Crlf({kExample}));
    WriteBytes(allow, Crlf({"alice@10.0.0.0/8"}));
    model.Initialise();
    EXPECT_THAT(model.addresses().entries(), ElementsAre("10.0.0.0/8"));
    const std::string before = ReadBytes(allow);
    const ino_t inode = Inode(allow);
    // The first address is one the file already holds for alice. It is refused like the others, so
    // the format is checked before the search for an entry the user already has.
    for (const std::string address :
         {"10.0.0.0/8", "2001:db8::1", "not an ip", "999.1.1.1", "192.168.1.*"}) {
        UserManagerForm form = FormOf(model);
        form.address = address;
        const UserManagerOutcome outcome = model.AddAddress(form);
        const FormatProblem* problem = NoticeOf<FormatProblem>(outcome);
        ASSERT_TRUE(problem) << address;
        EXPECT_EQ(problem->kind, FormatProblem::Kind::NotAnAllowedAddress);
        EXPECT_EQ(problem->value, address);
        EXPECT_EQ(outcome.focus, Control::AddressBox);
        EXPECT_EQ(ReadBytes(allow), before);
        EXPECT_EQ(Inode(allow), inode);
    }
    // An address prefix ending in a dot is accepted. It is stored with the user's name and an @ in
    // front and goes after the old entry, which is written back unchanged even though it could no
    // longer be typed.
    UserManagerForm form = FormOf(model);
    form.address = "192.168.1.";
    EXPECT_TRUE(model.AddAddress(form).notices.empty());
    EXPECT_EQ(ReadBytes(allow), Crlf({"alice@10.0.0.0/8", "alice@192.168.1."}));
}

// A name the file already holds with a blank at its end is no longer typed: the user can
// still be updated and given addresses, while typing such a name is refused.
TEST_F(UserManagerModelTest, AUserTheFileHoldsKeepsItsNameWhenUpdated) {
    WriteBytes(users, Crlf({"bob :2:pw:staff:1:0:0:0:0:0:0:0::eng"}));
    model.Initialise();
    Select("bob ");
    UserManagerForm form = FormOf(model);
    form.note = "kept";
    EXPECT_TRUE(model.UpdateUser(form).notices.empty());
    EXPECT_EQ(ReadBytes(users), Crlf({"bob :2:pw:staff:1:0:0:0:0:0:0:0:kept:eng"}));
    Select("bob ");
    form = FormOf(model);
    form.address = "10.1.1.1";
    EXPECT_TRUE(model.AddAddress(form).notices.empty());
    EXPECT_EQ(ReadBytes(allow), Crlf({"bob @10.1.1.1"}));
    form = FormOf(model);
    form.userName = "bob ";
    const UserManagerOutcome typed = model.AddUser(form);
    ASSERT_TRUE(NoticeOf<FormatProblem>(typed));
    EXPECT_EQ(NoticeOf<FormatProblem>(typed)->kind, FormatProblem::Kind::BlankAtEnd);
}

// A group the file holds with a blank is picked, not typed: its users can still be changed
// and new ones join it; a new group with a blank is refused.
TEST_F(UserManagerModelTest, AGroupTheFileHoldsCanStillBePicked) {
    WriteBytes(users, Crlf({"bob:2:pw:staff :1:0:0:0:0:0:0:0::eng"}));
    model.Initialise();
    Select("bob");
    UserManagerForm form = FormOf(model);
    form.note = "kept";
    EXPECT_TRUE(model.UpdateUser(form).notices.empty());
    // The fresh form carries the shown user's group, "staff " with its blank, so ann joins the
    // group without anyone typing it.
    form = FormOf(model);
    form.userName = "ann";
    form.password = "pw";
    EXPECT_TRUE(model.AddUser(form).notices.empty());
    const std::string before = ReadBytes(users);
    EXPECT_NE(before.find("ann:2:pw:staff :"), std::string::npos) << before;
    form = FormOf(model);
    form.userName = "cy";
    // The tab makes this a different group from the one in the file. It is reported as a control
    // character, not as a blank at the end.
    form.group = "staff\t";
    const UserManagerOutcome typed = model.AddUser(form);
    ASSERT_TRUE(NoticeOf<FormatProblem>(typed));
    EXPECT_EQ(NoticeOf<FormatProblem>(typed)->kind, FormatProblem::Kind::ControlCharacter);
    EXPECT_EQ(ReadBytes(users), before);
}

TEST_F(UserManagerModelTest, LimitTurnedOffShowsZeroGreyedAndWritesZero) {
    WriteBytes(users, Crlf({"bob:2::g:1:300:0:0:0:0:0:0::eng"}));
    model.Initialise();
    UserManagerForm form = FormOf(model);
    // Clearing the check box alone changes nothing in the model; SetLimit takes it over. It sets
    // the shown number from 300 to 0 and greys the box before anything is saved.
    form.downloadLimitOn = false;
    const UserManagerOutcome outcome = model.SetLimit(UserLimit::Download, form);
    EXPECT_TRUE(outcome.showValues);
    EXPECT_EQ(model.values().downloadLimit, 0u);
    EXPECT_FALSE(model.NumberBoxEnabled(UserLimit::Download));

    // With the limit off, the number box is not used at all: 999 is neither stored nor refused,
    // and the field is written as 0.
    form.downloadLimit = "999";  // typed into the greyed box meanwhile
    model.UpdateUser(form);
    EXPECT_EQ(ReadBytes(users), Crlf({"bob:2::g:1:0:0:0:0:0:0:0::eng"}));

    form = FormOf(model);
    form.ratioOn = true;
    model.SetLimit(UserLimit::Ratio, form);
    EXPECT_TRUE(model.NumberBoxEnabled(UserLimit::Ratio));
}

TEST_F(UserManagerModelTest, NumberBoxesTakeAnyUnsigned32BitValue) {
    model.Initialise();
    struct Case {
        const char* typed;
        const char* field5;
        std::uint32_t shown;
    };
    // Blanks around a number are dropped. Values from 2^31 up are stored as signed 32-bit numbers:
    // 3000000000 - 4294967296 = -1294967296, and reading that back as unsigned gives 3000000000
    // again.
    for (const Case& c : {Case{"6000", "6000", 6000u}, Case{" 12 ", "12", 12u},
                          Case{"3000000000", "-1294967296", 3000000000u}}) {
        SCOPED_TRACE(c.typed);
        UserManagerForm form = FormOf(model);
        form.userName = "bob";
        form.downloadLimitOn = true;
        form.downloadLimit = c.typed;
        ASSERT_TRUE(model.AddUser(form).notices.empty());
        EXPECT_THAT(ReadBytes(users), HasSubstr(std::string("bob:4:::1:") + c.field5 + ":"));
        EXPECT_EQ(model.values().downloadLimit, c.shown);  // read back unchanged
    }
}

TEST_F(UserManagerModelTest, SimilarGroupsAreListedApartAndEachUserShowsItsOwn) {
    // "adm" is the beginning of "admin". A search of the group box by prefix would select adm for
    // ben and cy too, and their next update would move them to the wrong group.
    WriteBytes(users, Crlf({"ann:2::adm:1:0:0:0:0:0:0:0::", "ben:2::admin:1:0:0:0:0:0:0:0::",
                            "cy:2::admin:1:0:0:0:0:0:0:0::"}));
    model.Initialise();
    EXPECT_THAT(model.groups().entries(), ElementsAre("adm", "admin"));
    EXPECT_EQ(model.values().group, "adm");
    Select("ben");
    EXPECT_EQ(model.values().group, "admin");
    EXPECT_EQ(model.groups().SelectedText(), "admin");

    // Picking a box entry changes the shown group only. The update that follows writes it to ben,
    // the selected user.
    model.SelectGroup(0);
    EXPECT_EQ(model.values().group, "adm");
    model.UpdateUser(FormOf(model));
    EXPECT_THAT(LinesOf(ReadBytes(users)), ::testing::Contains("ben:2::adm:1:0:0:0:0:0:0:0::"));
}

// Starts with two users and an allow file of four kinds of entry: one of alice's, a bare address
// that counts for each user, one of bob's with a second @, and one for a name without a record.
// The base SetUp must run first, as it gives the state its paths; Initialise comes last and leaves
// alice shown.
class UserManagerAddressTest : public UserManagerModelTest {
protected:
    void SetUp() override {
        UserManagerModelTest::SetUp();
        WriteBytes(users, Crlf({"alice:2::g:1:0:0:0:0:0:0:0::", "bob:2::g:1:0:0:0:0:0:0:0::"}));
        WriteBytes(allow,
                   Crlf({"alice@192.52.62.", "140.141.41.", "bob@10.0.0.1@x", "ghost@1.1.1.1"}));
        model.Initialise();
    }
    // Runs an address command for the user now selected, with only the address replaced in the
    // form. Taking the command as a member pointer lets add and delete share the same set-up.
    UserManagerOutcome WithAddress(
        const std::string& address,
        UserManagerOutcome (UserManagerModel::*command)(const UserManagerForm&)) {
        UserManagerForm form = FormOf(model);
        form.address = address;
        return (model.*command)(form);
    }
};

TEST_F(UserManagerAddressTest, EachUserListsItsOwnAndTheBareAddresses) {
    EXPECT_THAT(model.addresses().entries(), ElementsAre("140.141.41.", "192.52.62."));
    EXPECT_EQ(model.values().address, "140.141.41.");
    Select("bob");
    EXPECT_THAT(model.addresses().entries(), ElementsAre("10.0.0.1", "140.141.41."));
    EXPECT_EQ(state.allowLines.size(), 4u);
}

TEST_F(UserManagerAddressTest, AddingAnAddressTheUserHasWritesNothing) {
    const ino_t before = Inode(allow);
    const UserManagerOutcome outcome = WithAddress("192.52.62.", &UserManagerModel::AddAddress);
    EXPECT_TRUE(outcome.notices.empty());
    EXPECT_EQ(Inode(allow), before);

    WithAddress("10.1.1.", &UserManagerModel::AddAddress);
    EXPECT_NE(Inode(allow), before);
    EXPECT_THAT(LinesOf(ReadBytes(allow)), ::testing::Contains("alice@10.1.1."));
    // The file and the box order a new address differently. The file gets it as its last line,
    // while the sorted box shows it first, since "10." comes before "140." as text.
    EXPECT_EQ(LinesOf(ReadBytes(allow)).back(), "alice@10.1.1.");
    EXPECT_THAT(model.addresses().entries(), ElementsAre("10.1.1.", "140.141.41.", "192.52.62."));
    EXPECT_EQ(model.addresses().selected(), 0);
    EXPECT_TRUE(state.allowLines.Contains("alice@10.1.1."));

    // The address added a moment ago must now count as known: a second add finds it in the lines
    // held since the write and leaves the file alone.
    const ino_t afterFirst = Inode(allow);
    WithAddress("10.1.1.", &UserManagerModel::AddAddress);
    EXPECT_EQ(Inode(allow), afterFirst);
}

// The bare address carries no user name, so there is no entry of alice's to remove. It disappears
// from the box only, and selecting alice again fills the box from the held lines and brings it
// back.
TEST_F(UserManagerAddressTest, DeletingABareAddressLeavesTheBoxButNotTheFile) {
    WithAddress("140.141.41.", &UserManagerModel::DeleteAddress);
    EXPECT_THAT(model.addresses().entries(), ElementsAre("192.52.62."));
    EXPECT_EQ(model.values().address, "");
    EXPECT_THAT(LinesOf(ReadBytes(allow)), ::testing::Contains("140.141.41."));
    Select("alice");
    EXPECT_THAT(model.addresses().entries(), ElementsAre("140.141.41.", "192.52.62."));
}

TEST_F(UserManagerAddressTest, DeletingAnAddressRemovesOnlyThatUsersEntry) {
    WithAddress("192.52.62.", &UserManagerModel::DeleteAddress);
    EXPECT_THAT(LinesOf(ReadBytes(allow)),
                UnorderedElementsAre("140.141.41.", "bob@10.0.0.1@x", "ghost@1.1.1.1"));

    // An address the user does not have: the file is rewritten with the same entries.
    const ino_t before = Inode(allow);
    // Deleting differs here from adding an address twice, which writes nothing: with no entry to
    // remove the file is still replaced, as the new inode shows.
    WithAddress("8.8.8.8", &UserManagerModel::DeleteAddress);
    EXPECT_NE(Inode(allow), before);
    EXPECT_THAT(LinesOf(ReadBytes(allow)),
                UnorderedElementsAre("140.141.41.", "bob@10.0.0.1@x", "ghost@1.1.1.1"));
}

TEST_F(UserManagerAddressTest, UserChangesLeaveTheAllowFileAlone) {
    const std::string before = ReadBytes(allow);
    model.DeleteUser(FormOf(model));  // alice
    Add("carol");
    Select("bob");
    model.UpdateUser(FormOf(model));
    EXPECT_EQ(ReadBytes(allow), before);  // "alice@..." and "ghost@..." stay
}

TEST_F(UserManagerModelTest, NewThenAddUserFailsClearlyUntilSaveAsNamesTheFiles) {
    WriteBytes(users, Crlf({kExample}));
    WriteBytes(allow, Crlf({"alice@1.2.3."}));
    model.Initialise();
    const std::string usersBefore = ReadBytes(users);

    // New empties the lists, the shown values and both paths in the state, but leaves the files on
    // disk as they are. With no path the next change has nowhere to go, so it is refused before
    // the user box changes.
    model.New();
    EXPECT_EQ(state.userFilePath, "");
    EXPECT_EQ(state.allowFilePath, "");
    EXPECT_EQ(model.windowTitle(), "");
    EXPECT_TRUE(model.users().empty());
    EXPECT_TRUE(state.userLines.empty());
    EXPECT_EQ(model.language(), 0);
    EXPECT_TRUE(model.values().accountAllowed);

    const UserManagerOutcome refused = Add("bob");
    EXPECT_TRUE(Says(refused, UserManagerMessage::NoUsersFileNamed));
    EXPECT_FALSE(refused.showValues);
    EXPECT_TRUE(model.users().empty());
    EXPECT_TRUE(Says(model.Save(), UserManagerMessage::NoUsersFileNamed));
    EXPECT_EQ(ReadBytes(users), usersBefore);

    ScriptedPrompts prompts;
    // The answers are used in order, users file first and allow file second. "fresh" comes without
    // a suffix and must become "fresh.allow".
    prompts.saveAnswers = {folder.File("fresh.user"), folder.File("fresh")};
    EXPECT_TRUE(model.SaveAs(prompts).notices.empty());
    EXPECT_EQ(state.userFilePath, folder.File("fresh.user"));
    EXPECT_EQ(state.allowFilePath, folder.File("fresh.allow"));  // the suffix is added
    EXPECT_EQ(model.windowTitle(), folder.File("fresh.user"));
    EXPECT_EQ(ReadBytes(folder.File("fresh.user")), "");
    EXPECT_EQ(Mode(folder.File("fresh.user")), 0600u);
    EXPECT_TRUE(std::filesystem::exists(folder.File("fresh.allow")));

    // The record has level 4 and no group, not alice's 2 and staff, so New has really reset the
    // shown values and not just emptied the lists.
    EXPECT_TRUE(Add("bob").notices.empty());
    EXPECT_EQ(ReadBytes(folder.File("fresh.user")), "bob:4:::1:0:0:0:0:0:0:0::default\r\n");
    EXPECT_EQ(ReadBytes(users), usersBefore);
}

TEST_F(UserManagerModelTest, SaveWritesTheUsersListOnlyAndSaveAsStopsWhenAllowIsCancelled) {
    WriteBytes(users, Crlf({kExample}));
    model.Initialise();
    // With the file gone, Save can only write from the lines held in memory. Getting the same
    // bytes back shows that it does not depend on reading the file again.
    std::filesystem::remove(users);
    EXPECT_TRUE(model.Save().notices.empty());
    EXPECT_EQ(ReadBytes(users), Crlf({kExample}));
    EXPECT_FALSE(std::filesystem::exists(allow));

    ScriptedPrompts prompts;
    // Cancelling the second chooser does not undo the first. The users file is already written and
    // in use under its new name, while the allow path stays as it was.
    prompts.saveAnswers = {folder.File("copy.user"), std::nullopt};
    model.SaveAs(prompts);
    EXPECT_EQ(ReadBytes(folder.File("copy.user")), Crlf({kExample}));
    EXPECT_EQ(state.allowFilePath, allow);
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"save users", "save allow"}));

    prompts.saveAnswers = {std::nullopt};
    EXPECT_TRUE(model.SaveAs(prompts).notices.empty());
    EXPECT_EQ(state.userFilePath, folder.File("copy.user"));
}

TEST_F(UserManagerModelTest, OpenWithTheAllowChooserCancelledKeepsTheAllowFile) {
    WriteBytes(allow, Crlf({"140.141.41."}));
    WriteBytes(folder.File("other.user"), Crlf({"zed:3::z:1:0:0:0:0:0:0:0::"}));
    model.Initialise();

    ScriptedPrompts prompts;
    prompts.openAnswers = {std::nullopt};
    model.Open(prompts);
    EXPECT_EQ(state.userFilePath, users);  // cancelled: nothing changes

    // "other" is given the suffix ".user" before it is opened. The allow file in use is kept, and
    // its bare address is listed for zed, a user of the newly opened file.
    prompts.openAnswers = {folder.File("other"), std::nullopt};
    EXPECT_TRUE(model.Open(prompts).notices.empty());
    EXPECT_EQ(state.userFilePath, folder.File("other.user"));
    EXPECT_EQ(state.allowFilePath, allow);
    EXPECT_EQ(model.windowTitle(), folder.File("other.user"));
    EXPECT_THAT(model.users().entries(), ElementsAre("zed"));
    EXPECT_THAT(model.addresses().entries(), ElementsAre("140.141.41."));
}

TEST_F(UserManagerModelTest, WhatTheFilesCannotHoldIsRefusedBeforeAnythingIsWritten) {
    // This password goes into each form, so that the check on problem->value below can prove that
    // no message repeats it, not even the message about the password itself.
    const std::string secret = "Pa55word";
    struct Case {
        const char* name;
        std::function<void(UserManagerForm&)> edit;
        Control focus;
        FormatProblem::Kind kind;
    };
    // Each case spoils a single field of a good form, which is why exactly one notice is expected
    // and its focus must be the box of that field. 4294967296 is one more than 32 unsigned bits
    // can hold, and a box with only a blank counts as empty, not as 0.
    const std::vector<Case> cases = {
        {"colon in name", [](auto& f) { f.userName = "a:b"; }, Control::UserBox,
         FormatProblem::Kind::SeparatorInField},
        {"at in name", [](auto& f) { f.userName = "a@b"; }, Control::UserBox,
         FormatProblem::Kind::AtInUserName},
        {"64-byte name", [](auto& f) { f.userName = std::string(64, 'n'); }, Control::UserBox,
         FormatProblem::Kind::TooLong},
        {"tab in name", [](auto& f) { f.userName = "a\tb"; }, Control::UserBox,
         FormatProblem::Kind::ControlCharacter},
        {"blank after name", [](auto& f) { f.userName = "zed "; }, Control::UserBox,
         FormatProblem::Kind::BlankAtEnd},
        {"escape in group", [](auto& f) { f.group = "g\x1B"; }, Control::GroupBox,
         FormatProblem::Kind::ControlCharacter},
        {"blank before group", [](auto& f) { f.group = " g"; }, Control::GroupBox,
         FormatProblem::Kind::BlankAtEnd},
        {"colon in password", [&](auto& f) { f.password = secret + ":x"; }, Control::Password,
         FormatProblem::Kind::SeparatorInField},
        {"colon in group", [](auto& f) { f.group = "g:1"; }, Control::GroupBox,
         FormatProblem::Kind::SeparatorInField},
        {"64-byte group", [](auto& f) { f.group = std::string(64, 'g'); }, Control::GroupBox,
         FormatProblem::Kind::TooLong},
        {"colon in note", [](auto& f) { f.note = "a:b"; }, Control::Note,
         FormatProblem::Kind::SeparatorInField},
        {"record over 511 bytes", [](auto& f) { f.note = std::string(480, 'x'); }, Control::Note,
         FormatProblem::Kind::LineTooLong},
        {"letters in a limit", [](auto& f) { f.downloadLimit = "abc"; }, Control::DownloadLimit,
         FormatProblem::Kind::NotANumber},
        {"negative counter", [](auto& f) { f.uploaded = "-1"; }, Control::Uploaded,
         FormatProblem::Kind::NotANumber},
        {"2^32 ratio", [](auto& f) { f.ratio = "4294967296"; }, Control::Ratio,
         FormatProblem::Kind::NotANumber},
        {"two numbers", [](auto& f) { f.maxLogins = "1 2"; }, Control::MaxLogins,
         FormatProblem::Kind::NotANumber},
        {"empty box", [](auto& f) { f.downloaded = " "; }, Control::Downloaded,
         FormatProblem::Kind::Empty},
    };
    WriteBytes(users, Crlf({kExample}));
    model.Initialise();
    const std::string before = ReadBytes(users);
    const ino_t inode = Inode(users);
    // The form keeps alice's other values, which the long-note case relies on: the fields up to
    // the note take 43 bytes, the note 480 and ":eng" 4, so the record has 527 bytes and passes
    // the limit of 511.
    UserManagerForm base = FormOf(model);
    base.userName = "zed";
    base.password = secret;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserManagerForm form = base;
        c.edit(form);
        // Add user has to check the whole form before it opens the file for writing. Equal bytes
        // and an equal inode after each case show that no partly checked record got through.
        const UserManagerOutcome outcome = model.AddUser(form);
        const FormatProblem* problem = NoticeOf<FormatProblem>(outcome);
        ASSERT_TRUE(problem) << testing::PrintToString(outcome.notices);
        EXPECT_TRUE(outcome.stopped());
        EXPECT_EQ(outcome.notices.size(), 1u) << "one message box";
        EXPECT_EQ(problem->kind, c.kind);
        EXPECT_EQ(outcome.focus, c.focus);
        EXPECT_FALSE(outcome.showValues);
        EXPECT_THAT(problem->value, ::testing::Not(HasSubstr(secret)));
        EXPECT_EQ(ReadBytes(users), before);
        EXPECT_EQ(Inode(users), inode);
    }
    // Update user checks the same way, on the selected user.
    UserManagerForm form = base;
    form.password = secret + ":";
    EXPECT_EQ(model.UpdateUser(form).focus, Control::Password);
    EXPECT_EQ(ReadBytes(users), before);
}

TEST_F(UserManagerModelTest, AddressesTheAllowFileCannotHoldAreRefused) {
    WriteBytes(users, Crlf({kExample}));
    model.Initialise();
    // A 64-byte address is too long, and an @ inside an address would be confused with the one
    // that ends the user name. The allow file does not exist before, so its absence afterwards
    // shows that nothing was written.
    for (const std::string& address : {std::string(64, '1'), std::string("1.2@3")}) {
        UserManagerForm form = FormOf(model);
        form.address = address;
        const UserManagerOutcome outcome = model.AddAddress(form);
        EXPECT_TRUE(NoticeOf<FormatProblem>(outcome)) << address;
        EXPECT_EQ(outcome.focus, Control::AddressBox);
    }
    EXPECT_FALSE(std::filesystem::exists(allow));
}

// Writes fail past this many bytes (EFBIG): a full disk that even root meets.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going past the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored, the write fails with EFBIG instead and the model gets an error to
        // report.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit goes back up before the signal handler is restored, so the default action is
        // never in force while the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while the first
    // object still needs them changed.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(UserManagerModelTest, AFailedWriteNamesTheFileAndLosesNothing) {
    WriteBytes(users, Crlf({kExample, "bob:2::g:1:0:0:0:0:0:0:0::"}));
    WriteBytes(allow, Crlf({"alice@1.2.3.", "9.9.9."}));
    model.Initialise();
    const std::string usersBefore = ReadBytes(users);
    const std::string allowBefore = ReadBytes(allow);
    // Copies: a list's views last only until it is filled again.
    const std::vector<std::string> entries = Texts(model.users());
    const std::vector<std::string> addresses = Texts(model.addresses());

    struct Case {
        const char* name;
        std::function<UserManagerOutcome()> run;
        std::string file;
    };
    // The commands run later, one after another on the same model. Since a failed command must
    // change nothing, each of them starts from the same lists, and a command that did leave a
    // change would also show up in the cases after it.
    const std::vector<Case> cases = {
        {"add user", [&] { return Add("carol"); }, users},
        {"update user", [&] { return model.UpdateUser(FormOf(model)); }, users},
        {"delete user", [&] { return model.DeleteUser(FormOf(model)); }, users},
        {"save", [&] { return model.Save(); }, users},
        {"add address",
         [&] {
             UserManagerForm form = FormOf(model);
             form.address = "10.0.0.";
             return model.AddAddress(form);
         },
         allow},
        {"delete address", [&] { return model.DeleteAddress(FormOf(model)); }, allow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserManagerOutcome outcome;
        {
            // The limit holds for the whole process, test output sent to a file included. The
            // inner block lifts it before any check runs and can print a message.
            FileSizeLimit limit(8);
            outcome = c.run();
        }
        const FileError* error = NoticeOf<FileError>(outcome);
        ASSERT_TRUE(error) << testing::PrintToString(outcome.notices);
        EXPECT_TRUE(outcome.stopped());
        EXPECT_EQ(outcome.notices.size(), 1u) << "one message box";
        EXPECT_EQ(error->path(), c.file);
        EXPECT_THAT(error->what(), HasSubstr(c.file));
        EXPECT_FALSE(error->reason().empty());
        EXPECT_EQ(ReadBytes(users), usersBefore);
        EXPECT_EQ(ReadBytes(allow), allowBefore);
        EXPECT_EQ(Texts(model.users()), entries);
        EXPECT_EQ(Texts(model.addresses()), addresses);
        EXPECT_EQ(state.allowLines.size(), 2u);
    }
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(UserManagerModelTest, AUsersPathUnderARegularFileFailsWithItsName) {
    WriteBytes(folder.File("plain"), "not a folder");
    // A path through a regular file cannot be created by any user, root included, so the failure
    // does not depend on permissions.
    state.userFilePath = folder.File("plain/site.user");
    model.Initialise();
    const UserManagerOutcome outcome = Add("alice");
    const FileError* error = NoticeOf<FileError>(outcome);
    ASSERT_TRUE(error);
    EXPECT_THAT(error->what(), HasSubstr("plain/site.user"));
    EXPECT_EQ(ReadBytes(folder.File("plain")), "not a folder");

    // The model reads its path from the shared state, so setting it here is enough to put a usable
    // file name back before Save As is tried.
    state.userFilePath = users;
    ScriptedPrompts prompts;
    prompts.saveAnswers = {folder.File("plain/copy.user")};
    EXPECT_TRUE(NoticeOf<FileError>(model.SaveAs(prompts)));
    EXPECT_EQ(state.userFilePath, users);  // a failed Save As keeps the file in use
}

TEST_F(UserManagerModelTest, AUsersFileThatCannotBeReadIsReportedAndNeverReplaced) {
    // A directory in place of the file makes reading fail even for root, which a file without read
    // permission would not. The dialog still shows its values after the error, but Add user must
    // fail too rather than put a new file over something it could not read.
    std::filesystem::create_directory(users);
    const UserManagerOutcome opened = model.Initialise();
    const FileError* error = NoticeOf<FileError>(opened);
    ASSERT_TRUE(error);
    EXPECT_TRUE(opened.showValues);
    EXPECT_EQ(error->operation(), FileError::Operation::Read);
    EXPECT_TRUE(NoticeOf<FileError>(Add("alice")));
    EXPECT_TRUE(std::filesystem::is_directory(users));
}

TEST_F(UserManagerModelTest, OverLongLinesAreShownButTheFileIsNeverRewrittenInPieces) {
    // "long:2:" is 7 bytes, and 7 + 593 = 600.
    const std::string longLine = "long:2:" + std::string(593, 'p');  // 600 bytes
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t line;
    };
    std::string binary;
    // 37 and 256 have no common factor, so the steps run through all 256 byte values. A line feed
    // is replaced by 0, which leaves a single line of 2000 bytes.
    for (int i = 0; i < 2000; ++i) {
        const int byte = (i * 37) % 256;
        binary += static_cast<char>(byte == '\n' ? 0 : byte);
    }
    const std::vector<Case> cases = {
        {"600-byte record", Crlf({kExample, longLine}), 2},
        {"binary data without line ends", binary, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(users, c.bytes);
        const UserManagerOutcome opened = model.Initialise();
        const LongLine* shown = NoticeOf<LongLine>(opened);
        ASSERT_TRUE(shown) << testing::PrintToString(opened.notices);
        // The same problem has two weights: on opening it is a warning and the dialog goes on,
        // while each command below that would rewrite the file is stopped by it.
        EXPECT_FALSE(opened.stopped());
        EXPECT_EQ(opened.notices.size(), 1u) << "one message box";
        EXPECT_EQ(shown->file, users);
        EXPECT_EQ(shown->lineNumber, c.line);

        ScriptedPrompts prompts;
        UserManagerForm zed;
        zed.userName = "zed";
        // The braces run all four commands, in this order, before the first result is checked.
        // Each must be refused on its own, and the bytes compared after the loop cover them
        // together.
        for (const UserManagerOutcome& refused :
             {model.AddUser(zed), model.DeleteUser(FormOf(model)), model.Save(),
              model.SaveAs(prompts)}) {
            ASSERT_TRUE(NoticeOf<LongLine>(refused));
            EXPECT_TRUE(refused.stopped());
            EXPECT_EQ(refused.notices.size(), 1u) << "one message box";
        }
        EXPECT_EQ(ReadBytes(users), c.bytes);
    }
}

TEST_F(UserManagerModelTest, BinaryBytesInShortLinesSurviveAnEditByteForByte) {
    // The length 10 is needed because the text holds a NUL, at which a plain literal would end.
    // The letter A is written as \x41, since an A straight after \xa7 would be read as part of
    // that escape.
    const std::string odd =
        std::string("\x01\xff\xfe:3:\x00pw:", 10) + "\xa7\x41:1:0:0:0:0:0:0:0::";
    WriteBytes(users, Crlf({kExample, odd}));
    model.Initialise();
    EXPECT_EQ(model.users().size(), 2u);
    // The boxes may show the odd record's NUL byte, which a record of its own cannot hold.
    UserManagerForm bob = FormOf(model);
    // Name and password are both replaced because the form may come from the odd record, whose
    // password begins with the NUL. Copied into bob's record, it would be refused.
    bob.userName = "bob";
    bob.password = "pw";
    EXPECT_TRUE(model.AddUser(bob).notices.empty());
    const auto lines = LinesOf(ReadBytes(users));
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines, ::testing::Contains(kExample));
    EXPECT_THAT(lines, ::testing::Contains(odd));
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("bob:")));
}

TEST_F(UserManagerModelTest, ShortRecordsShowNewUserValuesForMissingFieldsAndStayUntilUpdated) {
    // "bob:1:pw" ends after the password and "cy" is only a name. Both are still listed as users.
    WriteBytes(users, Crlf({kExample, "bob:1:pw", "cy"}));
    model.Initialise();
    EXPECT_THAT(model.users().entries(), ElementsAre("alice", "bob", "cy"));
    Select("bob");
    EXPECT_EQ(model.level(), 1);
    EXPECT_EQ(model.values().password, "pw");
    EXPECT_EQ(model.values().note, "");
    EXPECT_TRUE(model.values().accountAllowed);
    EXPECT_FALSE(model.values().downloadLimitOn);
    // A missing language shows as no choice, unlike the entry 0 ("default") that a new user starts
    // with.
    EXPECT_EQ(model.language(), -1);

    // Adding another user rewrites the whole file, yet records that were not touched go back
    // exactly as they were read, without being filled up to full length.
    Add("dan");
    auto lines = LinesOf(ReadBytes(users));
    EXPECT_THAT(lines, ::testing::Contains("bob:1:pw"));
    EXPECT_THAT(lines, ::testing::Contains("cy"));

    // Adding dan has put the first user back in the boxes, so bob must be selected again. His
    // update then replaces the short line with a full record, and the count makes sure the old one
    // is not left beside it.
    Select("bob");
    model.UpdateUser(FormOf(model));
    lines = LinesOf(ReadBytes(users));
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains("bob:1:pw")));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("bob:", 0) == 0; }),
              1);
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("bob:1:pw:")));
}

TEST_F(UserManagerModelTest, TwoRecordsOfOneNameShowTheFirstAndKeepTheOther) {
    const std::string first = "alice:1:first:g:1:0:0:0:0:0:0:0::";
    const std::string second = "alice:3:second:g:1:0:0:0:0:0:0:0::";
    // The record without a name can never be picked in the box, but it must survive each rewrite
    // like the second alice.
    WriteBytes(users, Crlf({first, second, ":2:nameless:g:1:0:0:0:0:0:0:0::"}));
    model.Initialise();
    EXPECT_THAT(model.users().entries(), ElementsAre("alice"));  // listed once, never empty
    EXPECT_EQ(model.values().password, "first");

    UserManagerForm form = FormOf(model);
    form.password = "changed";
    model.UpdateUser(form);
    auto lines = LinesOf(ReadBytes(users));
    EXPECT_THAT(lines, ::testing::Contains(second));
    EXPECT_THAT(lines, ::testing::Contains(":2:nameless:g:1:0:0:0:0:0:0:0::"));
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains(first)));

    // Delete removes the first record only; the other one is then the user shown.
    WriteBytes(users, Crlf({first, second}));
    // The model still holds the lines of the earlier file, so it has to read the new one before
    // the delete.
    model.Initialise();
    model.DeleteUser(FormOf(model));
    EXPECT_EQ(ReadBytes(users), Crlf({second}));
    EXPECT_THAT(model.users().entries(), ElementsAre("alice"));
    EXPECT_EQ(model.values().password, "second");
}

TEST_F(UserManagerModelTest, OkTakesTheValuesAndStaysOpenOnABadNumber) {
    model.Initialise();
    UserManagerForm form = FormOf(model);
    // The bad number must keep the dialog open with the cursor in its box. Once it is corrected,
    // Ok takes the values into the model only, and the users file is still not created.
    form.ratio = "many";
    const UserManagerOutcome refused = model.Ok(form);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.focus, Control::Ratio);
    form.ratio = "7";
    EXPECT_TRUE(model.Ok(form).accepted);
    EXPECT_EQ(model.values().ratio, 7u);
    EXPECT_FALSE(std::filesystem::exists(users));  // closing writes nothing
}

// The dialog's Add user and Add address from many processes at once (the wizard and
// scripts side by side): each reads, changes and writes its file under the file's lock.
TEST_F(UserManagerModelTest, DialogsInManyProcessesAtOnceLoseNoChange) {
    constexpr int kProcesses = 50;
    WriteBytes(users, Crlf({kExample}));
    std::vector<pid_t> children;
    // All children are started before the first is waited for, so that their changes overlap.
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child builds its own state and model after the fork. It reads the files
            // whenever it gets to run, so its lines may be out of date by the time it writes: a
            // change made from them alone would drop what other processes have added since.
            WizardState own;
            own.userFilePath = users;
            own.allowFilePath = allow;
            UserManagerModel dialog(own);
            dialog.Initialise();
            UserManagerForm form = FormOf(dialog);
            form.userName = "u" + std::to_string(i);
            // A failed EXPECT in a child would never reach the parent's results. The outcome is
            // therefore gathered in a flag and passed back as the exit status.
            bool ok = dialog.AddUser(form).notices.empty();
            // The index of alice is looked up again here, because the add has refilled the box
            // with whatever users the file held by then.
            dialog.ShowSelectedUser(dialog.users().Find("alice"));
            form = FormOf(dialog);
            form.address = "10.0.0." + std::to_string(i);
            ok = ok && dialog.AddAddress(form).notices.empty();
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WEXITSTATUS means something only for a child that ended normally, so WIFEXITED is asked
        // first; a child killed by a signal fails the check.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string written = ReadBytes(users);
    const std::string addresses = ReadBytes(allow);
    for (int i = 0; i < kProcesses; ++i) {
        EXPECT_THAT(written, HasSubstr("\r\nu" + std::to_string(i) + ":")) << i;
        EXPECT_THAT(addresses, HasSubstr("alice@10.0.0." + std::to_string(i) + "\r\n")) << i;
    }
}

}  // namespace
}  // namespace ftpd
