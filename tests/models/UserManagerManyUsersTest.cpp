// Many user commands on the lines held for one command (an import) end as the dialog ends
// them, which writes the users file after every command and reads it back for the next:
// the same file, byte for byte, and the same record shown for a name on the way.
#include <gtest/gtest.h>

#include "UserManagerTestSupport.h"
#include "models/UserManagerFiles.h"
#include "models/UserManagerModel.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

using test::Crlf;
using test::TempFolder;

struct Step {
    std::string name;
    bool remove = false;  // Delete user instead of Add user
};

struct Case {
    const char* title;
    std::vector<std::string> file;
    std::vector<Step> steps;
};

UserManagerForm FormFor(const std::string& name, std::size_t step) {
    UserManagerForm form;
    form.userName = name;
    form.accountAllowed = true;
    form.language = 0;
    form.note = "step" + std::to_string(step);  // tells each stored record apart
    return form;
}

// `count` steps over the names user00.. user<names - 1>, every `deleteEvery`-th a delete.
std::vector<Step> Scrambled(std::size_t count, unsigned names, std::size_t deleteEvery) {
    std::vector<Step> steps;
    unsigned value = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * 1103515245u + 12345u;
        const unsigned n = (value >> 16) % names;
        steps.push_back({(n < 10 ? "user0" : "user") + std::to_string(n), i % deleteEvery == 7});
    }
    return steps;
}

std::vector<std::string> Users(unsigned count) {
    std::vector<std::string> lines;
    for (unsigned n = 0; n < count; ++n)
        lines.push_back((n < 10 ? "user0" : "user") + std::to_string(n) +
                        ":2:pw:g:1:0:0:0:0:0:" + std::to_string(n) + ":0::eng");
    return lines;
}

TEST(UserManagerManyUsers, EndAsTheDialogEndsThem) {
    std::vector<std::string> repeats = Users(30);
    repeats.insert(repeats.begin() + 3, "user05:1:again:g:1:0:0:0:0:0:0:0::");
    repeats.push_back("user05:0:third:h:1:0:0:0:0:0:0:0::");
    repeats.push_back(":2:nameless:g:1:0:0:0:0:0:0:0::");
    repeats.push_back("user07:1");  // a short record

    const std::vector<Case> cases = {
        {"a new file", {}, {{"d"}, {"a"}, {"c"}, {"b"}, {"f"}, {"e"}, {"g"}}},
        {"new and known users",
         {"head:1", "a:1", "b:1", "c:1", "d:1"},
         {{"x"}, {"b"}, {"y"}, {"d"}, {"z"}, {"a"}}},
        // The first record goes; the one after it takes its place, and may go next.
        {"the first record replaced, again and again",
         {"head:1", "a:1", "b:1", "c:1"},
         {{"head"}, {"c"}, {"b"}, {"new"}, {"a"}, {"head"}}},
        {"the only record replaced", {"only:1"}, {{"only"}, {"only"}, {"other"}}},
        {"everything deleted, then added", {"a:1", "b:1"}, {{"a", true}, {"b", true}, {"c"}}},
        {"a name twice in a row", {"a:1", "b:1", "c:1"}, {{"n"}, {"n"}, {"b"}, {"b"}, {"n"}}},
        // Which record of a repeated name goes depends on the order the last write left.
        {"names repeated in the file",
         repeats,
         {{"user05"}, {"new1"}, {"user05"}, {"user07"}, {"user05"}, {"user05", true}}},
        {"many steps", Users(40), Scrambled(120, 60, 9)},
        {"many steps on repeated names", repeats, Scrambled(100, 35, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder;
        if (!c.file.empty()) {
            folder.Write("dialog.user", Crlf(c.file));
            folder.Write("held.user", Crlf(c.file));
        }
        WizardState dialogState;
        dialogState.userFilePath = folder.File("dialog.user");
        UserManagerModel dialog(dialogState);
        ASSERT_TRUE(dialog.Initialise().notices.empty());

        WizardState heldState;
        heldState.userFilePath = folder.File("held.user");
        UserManagerModel held(heldState);
        // Room for too few users on purpose: the tables still grow.
        const UserManagerNeeds needs{
            .changeUsers = true, .manyUsers = true, .moreUsers = c.steps.size() / 4};
        ASSERT_TRUE(held.OpenForCommand("", needs).notices.empty());

        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + ": " + step.name);
            // The record the dialog would show for the name now.
            const auto shown = FindUserLine(dialogState.userLines, step.name);
            const auto heldRecord = held.HeldUserRecord(step.name);
            ASSERT_EQ(heldRecord.has_value(), shown.has_value());
            if (shown) {
                EXPECT_EQ(*heldRecord, dialogState.userLines[*shown]);
            }

            const UserManagerForm form = FormFor(step.name, i);
            if (step.remove) {
                ASSERT_TRUE(dialog.DeleteUser(form).notices.empty());
                ASSERT_TRUE(held.DeleteUser(form).notices.empty());
            } else {
                ASSERT_TRUE(dialog.AddUser(form).notices.empty());
                ASSERT_TRUE(held.AddUser(form).notices.empty());
            }
        }
        ASSERT_TRUE(held.WriteChanges().notices.empty());
        EXPECT_EQ(folder.Read("held.user"), folder.Read("dialog.user"));
        EXPECT_EQ(test::Mode(folder.File("held.user")), test::Mode(folder.File("dialog.user")));
    }
}

}  // namespace
}  // namespace ftpd
