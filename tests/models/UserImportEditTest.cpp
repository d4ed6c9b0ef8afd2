// Many users imported in a row end as the dialog's Add user ends them, which writes the
// users file after every user and reads it back for the next: the same file, byte for byte,
// and the same record shown for a name on the way.
#include <filesystem>

#include <gtest/gtest.h>

#include "UserManagerTestSupport.h"
#include "models/UserImportEdit.h"
#include "models/UserManagerFiles.h"
#include "models/UserManagerModel.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

using test::Crlf;
using test::TempFolder;

struct Step {
    std::string name;
};

struct Case {
    const char* title;
    std::vector<std::string> file;
    std::vector<Step> steps;
    std::string bytes = {};  // the file as it stands, when not `file` with CR LF ends
};

UserManagerForm FormFor(const std::string& name, std::size_t step) {
    UserManagerForm form;
    form.userName = name;
    form.accountAllowed = true;
    form.language = 0;
    form.note = "step" + std::to_string(step);  // tells each stored record apart
    return form;
}

// `count` steps over the names user00.. user<names - 1>.
std::vector<Step> Scrambled(std::size_t count, unsigned names) {
    std::vector<Step> steps;
    unsigned value = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * 1103515245u + 12345u;
        const unsigned n = (value >> 16) % names;
        steps.push_back({(n < 10 ? "user0" : "user") + std::to_string(n)});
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

TEST(UserImportEdit, EndsAsTheDialogEndsIt) {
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
        {"every record replaced, then one added", {"a:1", "b:1"}, {{"a"}, {"b"}, {"c"}}},
        {"a name twice in a row", {"a:1", "b:1", "c:1"}, {{"n"}, {"n"}, {"b"}, {"b"}, {"n"}}},
        // Which record of a repeated name goes depends on the order the last write left.
        {"names repeated in the file",
         repeats,
         {{"user05"}, {"new1"}, {"user05"}, {"user07"}, {"user05"}, {"user05"}}},
        {"many steps", Users(40), Scrambled(120, 60)},
        {"many steps on repeated names", repeats, Scrambled(100, 35)},
        // As the readers cut a file: LF and CR LF ends, a lone CR kept, empty lines and
        // a last line without its end; a line repeated byte for byte is one record, at its
        // first place.
        {"line ends, empty and repeated lines",
         {},
         {{"b"}, {"a"}, {"n"}, {"c"}, {"a"}},
         "a:1\nb:1\r\n\r\n\na:1\r\nc:1\r\r\nb:1\nd:1\nb:1\r\nc:1\r\r\ne:1"},
        {"a repeated first line", {}, {{"a"}, {"x"}, {"a"}}, "a:1\r\nb:1\r\na:1\r\na:1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder;
        const std::string bytes = c.bytes.empty() ? Crlf(c.file) : c.bytes;
        if (!bytes.empty()) {
            folder.Write("dialog.user", bytes);
            folder.Write("held.user", bytes);
        }
        WizardState dialogState;
        dialogState.userFilePath = folder.File("dialog.user");
        UserManagerModel dialog(dialogState);
        ASSERT_TRUE(dialog.Initialise().notices.empty());

        // Room for too few users on purpose: the tables still grow.
        UserImportEdit held(folder.File("held.user"), c.steps.size() / 4);
        ASSERT_TRUE(held.Open().notices.empty());

        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + ": " + step.name);
            // The record the dialog would show for the name now.
            const auto shown = FindUserLine(dialogState.userLines, step.name);
            const auto heldRecord = held.Record(step.name);
            ASSERT_EQ(heldRecord.has_value(), shown.has_value());
            if (shown) {
                EXPECT_EQ(*heldRecord, dialogState.userLines[*shown]);
            }

            const UserManagerForm form = FormFor(step.name, i);
            ASSERT_TRUE(dialog.AddUser(form).notices.empty());
            ASSERT_TRUE(held.AddUser(form).notices.empty());
        }
        ASSERT_TRUE(held.WriteChanges().notices.empty());
        EXPECT_EQ(folder.Read("held.user"), folder.Read("dialog.user"));
        EXPECT_EQ(test::Mode(folder.File("held.user")), test::Mode(folder.File("dialog.user")));
    }
}

// A group ending in a blank is taken only when a record of the file has it, as the dialog
// takes it only when picked from its box; the file's groups are gathered once, however many
// users ask.
TEST(UserImportEdit, AGroupWithABlankIsTakenOnlyFromTheFile) {
    TempFolder folder;
    folder.Write("g.user", Crlf({"a:2:pw:g :1:0:0:0:0:0:0:0::eng", "b:2:pw:g:1:0:0:0:0:0:0:0::eng"}));
    UserImportEdit edit(folder.File("g.user"), 4);
    ASSERT_TRUE(edit.Open().notices.empty());
    for (int i = 0; i < 3; ++i) {
        UserManagerForm form = FormFor("new" + std::to_string(i), 0);
        form.group = "g ";
        EXPECT_TRUE(edit.AddUser(form).notices.empty());
    }
    UserManagerForm other = FormFor("other", 0);
    other.group = "h ";
    const UserManagerOutcome refused = edit.AddUser(other);
    ASSERT_EQ(refused.notices.size(), 1u);
    ASSERT_NE(refused.notices[0].As<FormatProblem>(), nullptr);
    EXPECT_EQ(refused.notices[0].As<FormatProblem>()->kind, FormatProblem::Kind::BlankAtEnd);
}

// An over-long line is the dialog's warning on opening and a refusal of the first change;
// nothing is written. A file that cannot be read stops the import at once.
TEST(UserImportEdit, AFileThatCannotBeWrittenBackOrReadStopsIt) {
    TempFolder folder;
    const std::string bytes = "a:1\r\n" + std::string(600, 'x') + "\r\nb:2\r\n";
    folder.Write("long.user", bytes);
    UserImportEdit edit(folder.File("long.user"), 1);
    const ModelOutcome<> opened = edit.Open();
    ASSERT_EQ(opened.notices.size(), 1u);
    EXPECT_TRUE(opened.notices[0].warning());
    const LongLine* line = opened.notices[0].As<LongLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->lineNumber, 2u);
    EXPECT_EQ(line->bytes, 600u);
    const UserManagerOutcome added = edit.AddUser(FormFor("c", 0));
    ASSERT_EQ(added.notices.size(), 1u);
    EXPECT_FALSE(added.notices[0].warning());
    EXPECT_NE(added.notices[0].As<LongLine>(), nullptr);
    EXPECT_TRUE(edit.WriteChanges().notices.empty());
    EXPECT_EQ(folder.Read("long.user"), bytes);

    std::filesystem::create_directory(folder.File("folder.user"));
    UserImportEdit folderEdit(folder.File("folder.user"), 1);
    const ModelOutcome<> refused = folderEdit.Open();
    ASSERT_EQ(refused.notices.size(), 1u);
    EXPECT_NE(refused.notices[0].As<FileError>(), nullptr);
    EXPECT_TRUE(refused.stopped());
}

}  // namespace
}  // namespace ftpd
