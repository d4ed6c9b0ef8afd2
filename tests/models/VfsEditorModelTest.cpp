/*
 * Exercises the mount point editor through its model, with scripted prompts in place of dialogs
 * and real files in a temporary folder. In wizard mode the list starts from the server root or the
 * design's own lines, and Save and Ok hand it to state.vfsLines without touching a file. In file
 * mode the list is read from and written to state.vfsFilePath. A test prepares the state and the
 * users file first, then calls OpenWizardMode or OpenFileMode, which build the model and run
 * Opening, and only then selects lines and passes forms to commands. Results are read from the
 * notices, the list, the fields, the state and the bytes on disk.
 */
#include "models/VfsEditorModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NoticeChecks.h"
#include "VfsTestSupport.h"
#include "formats/LineList.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

using test::Crlf;
using test::Fixture;
using test::ReadBytes;
using test::WriteBytes;

// Each inner triple stands for one digit with the weights 4, 2 and 1, so {true, false, true} is 4
// + 1 = 5 and the three triples here are written as "754".
const Permissions k754{{true, true, true}, {true, false, true}, {true, false, false}};
const Permissions k755{{true, true, true}, {true, false, true}, {true, false, true}};

// The result has one entry for each notice, and a notice of another type, such as a FormatProblem,
// becomes nullopt. Comparing whole vectors therefore also checks the number and order of notices.
std::vector<std::optional<VfsMessage>> Messages(const VfsOutcome& outcome) {
    return test::MessagesOf<VfsMessage>(outcome.notices);
}

class VfsEditorTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    WizardState state;
    test::ScriptedVfsPrompts prompts;
    // Built by the Open helpers, not by the fixture, because the state has to be filled in first.
    // Being declared last it is destroyed first, while the state and prompts it works on still
    // exist.
    std::unique_ptr<VfsEditorModel> model;

    // Call this before an Open helper, since the owner boxes are filled from the users file during
    // Opening.
    void UseUsersFixture() {
        state.userFilePath = folder.File("team.user");
        WriteBytes(state.userFilePath, Fixture("users.user"));
    }
    // Calling this again stands for a second visit: a new model replaces the old one, while the
    // state carries over.
    VfsOutcome OpenWizardMode(const std::string& root) {
        state.definition.rootDirectory = root;
        model = std::make_unique<VfsEditorModel>(state, folder.path(), prompts);
        return model->Opening();
    }
    VfsOutcome OpenFileMode(const std::string& vfsPath) {
        state.vfsFilePath = vfsPath;
        model = std::make_unique<VfsEditorModel>(state, folder.path(), prompts);
        // The mode has to be set before Opening, which depending on it either reads the file or
        // starts from the design's root directory.
        model->SetFileMode(true);
        return model->Opening();
    }
    std::vector<std::string> List() const { return Texts(model->mountList()); }
    // Gives -1 for a line that is not in the list. Rows shift as lines are added or deleted, so
    // look a row up again just before selecting it.
    long Row(const std::string& line) const { return model->mountList().Find(line); }
    // The owner fields stay empty, so Add writes "default" for both and returns two warnings. Use
    // WithOwners where a test expects no notices.
    static VfsFields Form(std::string physical, std::string virtualPath,
                          Permissions permissions = k754, bool inherit = true) {
        VfsFields fields;
        fields.physicalPath = std::move(physical);
        fields.virtualPath = std::move(virtualPath);
        fields.permissions = permissions;
        fields.inherit = inherit;
        return fields;
    }
    // The form with the owner boxes' current selections as their texts.
    VfsFields WithOwners(VfsFields fields) const {
        // The owners are copied from what the boxes show now, so select a line or an owner before
        // calling this, not after.
        fields.ownerUser = model->fields().ownerUser;
        fields.ownerGroup = model->fields().ownerGroup;
        return fields;
    }
};

TEST_F(VfsEditorTest, WizardModeStartsFromTheServerRootWithTheFirstOwnerNames) {
    UseUsersFixture();
    // With no designSource set, lines already in the state belong to an earlier visit, and Opening
    // has to drop them.
    state.vfsLines.Insert("left over from an earlier visit");
    const std::string root = folder.Dir("ftp");
    EXPECT_TRUE(OpenWizardMode(root).notices.empty());

    EXPECT_TRUE(state.vfsLines.empty());
    // The fields of a line are the physical path, the virtual path, the user, the group, three
    // permission digits, and "r" or "n" for the inherit box.
    EXPECT_EQ(List(), std::vector<std::string>{root + "|/|alice|guests|755|r"});
    EXPECT_EQ(model->mountList().selected(), 0);
    // A record without a group field offers no group; one without a name offers no user.
    EXPECT_EQ(Texts(model->ownerUsers()), (std::vector<std::string>{"alice", "bob", "short"}));
    EXPECT_EQ(Texts(model->ownerGroups()),
              (std::vector<std::string>{"guests", "nobody", "staff"}));
    // The whole form is compared, so the boxes must agree with the selected root line: its digits
    // 755 come back as k755 and its "r" as inherit set.
    EXPECT_EQ(model->fields(), WithOwners(Form(root, "/", k755, true)));
    EXPECT_EQ(model->fields().ownerUser, "alice");
    EXPECT_EQ(model->fields().ownerGroup, "guests");
    EXPECT_EQ(model->ownerUsers().selected(), 0);
    EXPECT_EQ(model->ownerGroups().selected(), 0);
    EXPECT_FALSE(model->fileMode());
    EXPECT_EQ(model->TitlePath(), "");
}

// A design started from a definition edits the mount points the definition's file holds,
// not a fresh root line, and keeps them when the editor is left without OK.
TEST_F(VfsEditorTest, WizardModeOfADesignFromADefinitionStartsFromItsMountPoints) {
    UseUsersFixture();
    // This setting decides the case: lines in the state are kept with it and cleared without it.
    state.designSource = folder / "main.ftpd";
    state.vfsLines.Insert("/srv|/|alice|staff|700|r");
    state.vfsLines.Insert("/srv/pub|/pub|bob|staff|755|n");
    // This root must not show up in the list. A third line, or one for "/elsewhere", would mean
    // that a fresh root line was made.
    OpenWizardMode("/elsewhere");
    EXPECT_EQ(List().size(), 2u);
    EXPECT_GE(Row("/srv/pub|/pub|bob|staff|755|n"), 0);
    EXPECT_EQ(state.vfsLines.size(), 2u) << "kept while the editor is open";
    // Destroying the model without Ok stands for closing the editor, so the destructor must leave
    // state.vfsLines alone.
    model.reset();
    EXPECT_EQ(state.vfsLines.size(), 2u) << "and after it closed without OK";
}

TEST_F(VfsEditorTest, WizardModeWithoutUsersFileOrRoot) {
    const std::string root = folder.Dir("ftp");
    OpenWizardMode(root);
    // Without a users file there is no first user or group to take, so the root line gets
    // "default" for both, while the boxes themselves stay empty.
    EXPECT_EQ(List(), std::vector<std::string>{root + "|/|default|default|755|r"});
    EXPECT_TRUE(model->ownerUsers().empty());
    EXPECT_TRUE(model->ownerGroups().empty());
    EXPECT_EQ(model->fields().ownerUser, "default");

    // An empty root directory gives no root line at all, rather than one with an empty physical
    // path.
    OpenWizardMode("");
    EXPECT_TRUE(List().empty());
}

// A missing file counts as an empty list, not as a read error, and Ok then creates it with no
// bytes. A path that exists but cannot be read is handled differently and gives a FileError.
TEST_F(VfsEditorTest, FileModeOnAMissingFileStartsEmptyAndOkWritesNoLines) {
    const std::string path = folder.File("new.vfs");
    EXPECT_TRUE(OpenFileMode(path).notices.empty());
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(model->TitlePath(), path);

    const VfsOutcome ok = model->Ok(model->fields());
    EXPECT_TRUE(ok.accepted);
    // An accepted Ok also ends file mode, whereas a failed one leaves it on so that the dialog can
    // go on.
    EXPECT_FALSE(model->fileMode());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadBytes(path), "");
}

// Lines the editor itself never writes are listed and written back byte for byte; the
// file then holds the alphabetically first line first and the others in reverse order.
TEST_F(VfsEditorTest, FileModeKeepsEveryLineOfABadFileByteForByte) {
    for (const char* name : {"bad-lines.vfs", "binary.vfs"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        WriteBytes(path, Fixture(name));
        LineList original;
        ReadLineList(path, original);

        EXPECT_TRUE(OpenFileMode(path).notices.empty());
        std::vector<std::string> expected = original.Lines();
        std::vector<std::string> listed = List();
        // The file order and the list order differ, so both sides are sorted and only the contents
        // are compared here. The order is checked after Ok.
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected);

        ASSERT_TRUE(model->Ok(model->fields()).accepted);
        std::vector<std::string> order = List();
        // Row 0 is written first and the rest from the last row up to row 1, so rows A, B, C, D
        // give A, D, C, B. The iterator begin() + 1 needs a list that is not empty.
        std::reverse(order.begin() + 1, order.end());
        EXPECT_EQ(ReadBytes(path), Crlf(order));
    }
}

// A file that repeats lines is listed (and written back) with each line once, and the
// first row of a virtual path is found whatever the line holds after it.
TEST_F(VfsEditorTest, FileModeListsRepeatedLinesOnceAndFindsVirtualPathsByRow) {
    const std::string path = folder.File("repeats.vfs");
    WriteBytes(path,
               "/srv/ftp|/|default|default|754|r\r\n/srv/b|/pub|bob|staff|700|n\r\n"
               "/srv/a|/pub|ann|staff|700|n\r\n/srv/b|/pub|bob|staff|700|n\r\n"
               "no separator\r\n/srv/ftp|/|default|default|754|r\r\n/srv/c|/pub\r\n");
    EXPECT_TRUE(OpenFileMode(path).notices.empty());
    const std::vector<std::string> listed = {"/srv/a|/pub|ann|staff|700|n",
                                             "/srv/b|/pub|bob|staff|700|n", "/srv/c|/pub",
                                             "/srv/ftp|/|default|default|754|r", "no separator"};
    EXPECT_EQ(List(), listed);
    // Two rows carry "/pub" followed by other fields and a third ends right after it. Row 0 is the
    // first of them, and "/pu" below finds nothing because the whole field must match.
    EXPECT_EQ(model->FirstWithVirtualPath("/pub"), 0);
    EXPECT_EQ(model->FirstWithVirtualPath("/"), 3);
    EXPECT_EQ(model->FirstWithVirtualPath(""), 4) << "a line without | has an empty field 1";
    EXPECT_EQ(model->FirstWithVirtualPath("/pu"), -1);

    model->SelectLine(0);
    // Row 0 goes and "/srv/b" moves up into its place, so the next search for "/pub" gives 0
    // again, now for another line. Delete does not mind that "/srv/a" is no real folder.
    EXPECT_TRUE(model->Delete(model->fields()).notices.empty());
    EXPECT_EQ(model->FirstWithVirtualPath("/pub"), 0);
    ASSERT_TRUE(model->Ok(model->fields()).accepted);
    EXPECT_EQ(ReadBytes(path),
              "/srv/b|/pub|bob|staff|700|n\r\nno separator\r\n"
              "/srv/ftp|/|default|default|754|r\r\n/srv/c|/pub\r\n");
}

// A line the reader splits is shown in pieces and never written back: OK, Save and Save As
// refuse with the file and the line, even once the pieces are deleted, and change nothing.
TEST_F(VfsEditorTest, AFileWithALineTooLongToWriteBackIsShownButNeverWritten) {
    const std::string root = folder.Dir("ftp");
    const std::string path = folder / "long.vfs";
    // The virtual path alone has 601 characters, so the line exceeds the 511 bytes that a line may
    // hold. The root folder is real and its line is well formed, so this line is the one cause of
    // every refusal below.
    const std::string longLine = root + "|/" + std::string(600, 'x') + "|a|b|754|r";
    const std::string bytes = root + "|/|default|default|754|r\r\n" + longLine + "\r\n";
    WriteBytes(path, bytes);
    const VfsOutcome opened = OpenFileMode(path);
    ASSERT_EQ(opened.notices.size(), 1u);
    ASSERT_TRUE(opened.notices[0].As<LongLine>());
    EXPECT_TRUE(opened.notices[0].warning());
    EXPECT_EQ(opened.notices[0].As<LongLine>()->lineNumber, 2u);
    EXPECT_EQ(List().size(), 3u) << "the root line and two pieces";

    prompts.saveAnswers = {folder / "copy.vfs", folder / "copy.vfs"};
    // The first pass meets the list with both pieces and the second with one of them deleted. The
    // refusal must be the same, since it depends on the file that was read and not on the current
    // rows.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const auto& command :
             {&VfsEditorModel::Ok, &VfsEditorModel::Save, &VfsEditorModel::SaveAs}) {
            // The three commands share one signature, so one loop calls them through member
            // pointers. On opening, the same notice was a warning. Here it is an error, because
            // the command did not do its work.
            const VfsOutcome outcome = ((*model).*command)(model->fields());
            EXPECT_FALSE(outcome.accepted);
            ASSERT_EQ(outcome.notices.size(), 1u);
            ASSERT_TRUE(outcome.notices[0].As<LongLine>());
            EXPECT_FALSE(outcome.notices[0].warning());
            EXPECT_EQ(outcome.notices[0].As<LongLine>()->file, path);
            EXPECT_EQ(outcome.notices[0].As<LongLine>()->bytes, longLine.size());
        }
        // Deleting the pieces does not make the file whole again.
        for (const std::string& line : List())
            if (line.find("|/|") == std::string::npos) {
                // The root line holds "|/|" and the pieces do not, so this picks a piece. List()
                // returned a copy, so deleting from the model does not disturb the loop, and the
                // break limits each pass to one piece.
                model->SelectLine(Row(line));
                model->Delete(model->fields());
                break;
            }
    }
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_FALSE(std::filesystem::exists(folder / "copy.vfs"));
}

TEST_F(VfsEditorTest, ShowingLinesThatTheEditorNeverWrites) {
    const std::string path = folder.File("bad.vfs");
    WriteBytes(path, Fixture("bad-lines.vfs"));
    OpenFileMode(path);

    // The first line is shown on opening: "7a5" cannot be read, the boxes stay cleared.
    ASSERT_EQ(List().front(), "/srv/bad|/bad|alice|staff|7a5|r");
    // All boxes are clear because no line was shown before this one. The "r" of the same line is
    // still taken, so one bad field does not stop the others from being read.
    EXPECT_EQ(model->fields().permissions, Permissions{});
    EXPECT_TRUE(model->fields().inherit);

    // Only the first three digits count: 999 is delete only; "R" is not "r".
    model->SelectLine(Row("/srv/long|/long|bob|guests|9999999999|R"));
    // The digit 9 is 8 + 1, and of the weights 4, 2 and 1 only the last is set in it, which leaves
    // the delete box.
    const Permission deleteOnly{false, false, true};
    EXPECT_EQ(model->fields().permissions, (Permissions{deleteOnly, deleteOnly, deleteOnly}));
    EXPECT_FALSE(model->fields().inherit);

    // An unreadable field keeps what the boxes showed.
    model->SelectLine(Row("/srv/bad|/bad|alice|staff|7a5|r"));
    // These are the boxes of the line shown just before. The result for "7a5" thus depends on the
    // order of selection, which is why the same line gave cleared boxes on opening.
    EXPECT_EQ(model->fields().permissions, (Permissions{deleteOnly, deleteOnly, deleteOnly}));

    // Fields the line lacks are empty; an empty owner selects nothing.
    model->SelectLine(Row("/srv/short|/short|alice"));
    EXPECT_EQ(model->fields().physicalPath, "/srv/short");
    EXPECT_EQ(model->fields().virtualPath, "/short");
    EXPECT_EQ(model->fields().ownerUser, "alice");
    EXPECT_EQ(model->fields().ownerGroup, "");
    EXPECT_EQ(model->ownerGroups().selected(), -1);
    EXPECT_FALSE(model->fields().inherit);

    // Owners that are not users of the users file join their boxes when shown.
    EXPECT_EQ(Texts(model->ownerUsers()), (std::vector<std::string>{"alice", "bob"}));
    // "staff" and "guests" came in with the lines shown earlier. The empty group of the short line
    // was shown too but adds no entry.
    EXPECT_EQ(Texts(model->ownerGroups()), (std::vector<std::string>{"guests", "staff"}));
    EXPECT_EQ(model->ownerUsers()[static_cast<std::size_t>(model->ownerUsers().selected())],
              "alice");
}

TEST_F(VfsEditorTest, AddRefusesWhatItCannotTakeAndChangesNothing) {
    UseUsersFixture();
    // The added record puts a name of 64 characters into the owner box, one more than the 63 an
    // owner may have. It has to come from the file, because the form takes its owners from the
    // selection.
    WriteBytes(state.userFilePath, Fixture("users.user") + std::string(64, 'n') + ":2:pw:g\r\n");
    const std::string root = folder.Dir("ftp");
    const std::string dir = folder.Dir("data");
    // This folder really exists, so the check for a missing folder passes and the "|" in its name
    // is what gets refused.
    const std::string pipeDir = folder.Dir("a|b");
    WriteBytes(folder.File("plain.txt"), "x");
    OpenWizardMode(root);
    const std::vector<std::string> before = List();

    // Each case sets either message or problem, never both, which matches the single notice that a
    // refused Add returns.
    struct Case {
        const char* name;
        std::string physical;
        std::string virtualPath;
        std::optional<VfsMessage> message;
        std::optional<FormatProblem::Kind> problem;
        bool longOwner = false;
    };
    // Every row has one fault and is valid otherwise, so a row fails if its own check is lost. In
    // the row for 511 bytes the virtual path has 501 characters, and the folder and the other
    // fields take the line over the limit.
    const std::vector<Case> cases = {
        {"no physical path", "", "/pub", VfsMessage::PhysicalPathEmpty, {}},
        {"a file", folder.File("plain.txt"), "/pub", VfsMessage::PhysicalPathMissing, {}},
        {"missing folder", folder.File("gone"), "/pub", VfsMessage::PhysicalPathMissing, {}},
        {"no virtual path", dir, "", VfsMessage::VirtualPathEmpty, {}},
        {"relative virtual path", dir, "pub", VfsMessage::VirtualPathNotFull, {}},
        {"bar in physical path", pipeDir, "/pub", {}, FormatProblem::Kind::SeparatorInField},
        {"bar in virtual path", dir, "/a|b", {}, FormatProblem::Kind::SeparatorInField},
        {"line over 511 bytes",
         dir,
         "/" + std::string(500, 'v'),
         {},
         FormatProblem::Kind::LineTooLong},
        {"owner over 63 bytes", dir, "/pub", {}, FormatProblem::Kind::TooLong, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is made anew for each case. Row 0 is an ordinary user, and the long name
        // is looked up because its row depends on the sorting.
        model->SelectOwnerUser(c.longOwner ? model->ownerUsers().Find(std::string(64, 'n')) : 0);
        const VfsFields form = WithOwners(Form(c.physical, c.virtualPath));
        const VfsOutcome outcome = model->Add(form);
        ASSERT_EQ(outcome.notices.size(), 1u);
        const ModelNotice& notice = outcome.notices[0];
        EXPECT_EQ(Messages(outcome).front(), c.message);
        const FormatProblem* problem = notice.As<FormatProblem>();
        EXPECT_EQ(problem != nullptr, c.problem.has_value());
        if (c.problem && problem) {
            EXPECT_EQ(problem->kind, *c.problem);
        }
        EXPECT_FALSE(notice.warning());
        EXPECT_EQ(List(), before);
        // A refused Add leaves the typed values in the form, so that one field can be corrected
        // without entering the rest again.
        EXPECT_EQ(model->fields(), form);
    }
}

TEST_F(VfsEditorTest, AddWithoutOwnersWarnsAndWritesDefaultInSortedPlace) {
    OpenFileMode(folder.File("x.vfs"));
    const std::string upper = folder.Dir("B");
    const std::string lower = folder.Dir("a");
    const std::string other = folder.Dir("c");
    model->Add(Form(other, "/c", k754, false));
    // An empty owner is only a warning, so the line is still added. Cleared boxes are written as
    // "000", not left out.
    const VfsOutcome outcome = model->Add(Form(upper, "/b", Permissions{}, true));
    EXPECT_EQ(Messages(outcome), (std::vector<std::optional<VfsMessage>>{VfsMessage::OwnerEmpty,
                                                                         VfsMessage::GroupEmpty}));
    EXPECT_TRUE(outcome.notices[0].warning());
    model->Add(Form(lower, "/a", k755, true));
    // The lines were added in the order c, B, a and are listed as a, B, c. A plain byte comparison
    // would put "B" before "a", so the sorting ignores letter case here.
    EXPECT_EQ(List(), (std::vector<std::string>{lower + "|/a|default|default|755|r",
                                                upper + "|/b|default|default|000|r",
                                                other + "|/c|default|default|754|n"}));
    EXPECT_EQ(model->mountList().selected(), -1);
}

TEST_F(VfsEditorTest, AddOfAnExistingVirtualPathShowsThatLine) {
    UseUsersFixture();
    const std::string root = folder.Dir("ftp");
    const std::string pub = folder.Dir("pub");
    const std::string other = folder.Dir("other");
    OpenWizardMode(root);
    ASSERT_TRUE(model->Add(WithOwners(Form(pub, "/pub"))).notices.empty());
    model->SelectLine(0);  // the root line stays selected while lines are added

    // The new folder, digits and inherit box all differ from the existing line, so the virtual
    // path alone makes the clash. The typed values are then replaced by those of the line found.
    const VfsOutcome outcome = model->Add(WithOwners(Form(other, "/pub", k755, false)));
    EXPECT_EQ(Messages(outcome),
              std::vector<std::optional<VfsMessage>>{VfsMessage::VirtualPathExists});
    const std::string pubLine = pub + "|/pub|alice|guests|754|r";
    EXPECT_EQ(model->mountList().selected(), Row(pubLine));
    EXPECT_EQ(model->fields().physicalPath, pub);
    EXPECT_EQ(model->fields().permissions, k754);

    // Letter case and a trailing "/" make other paths.
    EXPECT_TRUE(model->Add(WithOwners(Form(other, "/Pub"))).notices.empty());
    EXPECT_TRUE(model->Add(WithOwners(Form(other, "/pub/"))).notices.empty());
    EXPECT_EQ(List().size(), 4u);
}

TEST_F(VfsEditorTest, DeleteKeepsTheRootAndRemovesAnyOtherLine) {
    const std::string root = folder.Dir("ftp");
    const std::string pub = folder.Dir("pub");
    OpenWizardMode(root);
    model->Add(Form(pub, "/pub"));
    const std::string rootLine = root + "|/|default|default|755|r";
    const std::string pubLine = pub + "|/pub|default|default|754|r";

    model->SelectLine(Row(rootLine));
    // The typed form names other paths, yet the selected line decides what is deleted. After the
    // refusal the fields show the root line again and the typed text is gone.
    const VfsOutcome refused = model->Delete(Form("typed", "/typed"));
    EXPECT_EQ(Messages(refused),
              std::vector<std::optional<VfsMessage>>{VfsMessage::RootNotDeletable});
    EXPECT_EQ(List().size(), 2u);
    EXPECT_EQ(model->mountList().selected(), Row(rootLine));
    EXPECT_EQ(model->fields().physicalPath, root);

    // With nothing selected Delete does nothing and gives no notice, even though the form matches
    // a line that exists.
    model->SelectLine(-1);
    EXPECT_TRUE(model->Delete(Form(pub, "/pub")).notices.empty());
    EXPECT_EQ(List().size(), 2u);

    model->SelectLine(Row(pubLine));
    // The fields are kept so they can be compared after the delete: the line goes and the
    // selection is cleared, but the form keeps its values.
    const VfsFields shown = model->fields();
    EXPECT_TRUE(model->Delete(shown).notices.empty());
    EXPECT_EQ(List(), std::vector<std::string>{rootLine});
    EXPECT_EQ(model->mountList().selected(), -1);
    EXPECT_EQ(model->fields(), shown);
}

TEST_F(VfsEditorTest, UpdateReplacesTheSelectedLineOrKeepsIt) {
    const std::string root = folder.Dir("ftp");
    const std::string moved = folder.Dir("moved");
    const std::string pub = folder.Dir("pub");
    const std::string data = folder.Dir("data");
    OpenWizardMode(root);
    model->Add(Form(pub, "/pub"));
    model->Add(Form(data, "/data"));
    const std::string rootLine = root + "|/|default|default|755|r";
    const std::string pubLine = pub + "|/pub|default|default|754|r";
    const std::string dataLine = data + "|/data|default|default|754|r";

    // The root's virtual path may not change.
    model->SelectLine(Row(rootLine));
    // The line counts as the root by its virtual path "/". The refusal comes with no owner
    // warnings although the form has no owners, and it puts the old values back.
    EXPECT_EQ(Messages(model->Update(Form(moved, "/x"))),
              std::vector<std::optional<VfsMessage>>{VfsMessage::RootNotMovable});
    EXPECT_NE(Row(rootLine), -1);
    EXPECT_EQ(model->fields().physicalPath, root);

    // Its folder may.
    model->Update(Form(moved, "/", k755));
    EXPECT_EQ(Row(rootLine), -1);
    EXPECT_NE(Row(moved + "|/|default|default|755|r"), -1);

    // A refused update keeps the line it was meant to change, selected.
    std::filesystem::remove(pub);
    model->SelectLine(Row(pubLine));
    EXPECT_EQ(Messages(model->Update(Form(pub, "/pub", k755))),
              std::vector<std::optional<VfsMessage>>{VfsMessage::PhysicalPathMissing});
    EXPECT_EQ(model->mountList().selected(), Row(pubLine));
    EXPECT_EQ(model->fields().permissions, k755);  // what was typed stays

    // Onto another line's virtual path: that line is shown, this one kept.
    std::filesystem::create_directory(pub);
    model->SelectLine(Row(pubLine));
    // Only the last notice is looked at, because the form has no owners and warnings about them
    // may come first. The selection moves to the line in the way, unlike after other refusals,
    // which keep it on the line being changed.
    const VfsOutcome clash = model->Update(Form(pub, "/data"));
    EXPECT_EQ(Messages(clash).back(), VfsMessage::VirtualPathExists);
    EXPECT_EQ(model->mountList().selected(), Row(dataLine));
    EXPECT_NE(Row(pubLine), -1);

    // Keeping its own virtual path is no clash.
    model->SelectLine(Row(pubLine));
    // The search for a clash has to leave out the line being updated. Otherwise no line could
    // change its permissions without also changing its virtual path.
    model->Update(Form(pub, "/pub", k755, false));
    EXPECT_NE(Row(pub + "|/pub|default|default|755|n"), -1);
    EXPECT_EQ(List().size(), 3u);

    // Nothing selected: nothing happens.
    EXPECT_TRUE(model->Update(Form(data, "/other")).notices.empty());
    EXPECT_EQ(List().size(), 3u);
}

TEST_F(VfsEditorTest, OkAndSaveInWizardModeHandTheListOverWithoutWriting) {
    const std::string d = folder.Dir("D");
    const std::string c = folder.Dir("C");
    // A path is set on purpose: wizard mode must leave it alone, and the check after Ok proves
    // that no such file was made.
    state.vfsFilePath = folder.File("proposed.vfs");
    OpenWizardMode(d);
    model->Add(Form(c, "/data", k754, false));

    // Save fills VfsLines; Cancel afterwards leaves it so.
    model->Save(model->fields());
    // The folder C sorts before D although D, the root, was there first. The first line handed
    // over is therefore not always the root line.
    const std::vector<std::string> saved = {c + "|/data|default|default|754|n",
                                            d + "|/|default|default|755|r"};
    EXPECT_EQ(state.vfsLines.Lines(), saved);
    // Save handed over a copy, so a line added later reaches the state only with the next Save or
    // Ok.
    model->Add(Form(folder.Dir("E"), "/e"));
    EXPECT_EQ(state.vfsLines.Lines(), saved);

    const VfsOutcome ok = model->Ok(model->fields());
    EXPECT_TRUE(ok.accepted);
    // Ok hands over the line added after Save as well, which makes three: the root, "/data" and
    // "/e".
    EXPECT_EQ(state.vfsLines.size(), 3u);
    EXPECT_EQ(state.vfsLines.front(), c + "|/data|default|default|754|n");
    EXPECT_FALSE(std::filesystem::exists(state.vfsFilePath));

    // A second visit starts afresh and empties VfsLines at once.
    OpenWizardMode(d);
    EXPECT_TRUE(state.vfsLines.empty());
    EXPECT_EQ(List(), std::vector<std::string>{d + "|/|default|default|755|r"});
}

TEST_F(VfsEditorTest, OpenFindsTheUsersFileOrAsksForIt) {
    const std::string first = folder.File("first.vfs");
    const std::string second = folder.File("second.vfs");
    const std::string pub = folder.Dir("pub");
    WriteBytes(first, Crlf({pub + "|/pub|default|default|754|r"}));
    WriteBytes(second, Crlf({pub + "|/second|alice|staff|700|n"}));
    WriteBytes(folder.File("only.user"), "carol:2:pw:ops:1:0:0:0:0:0:0:0::\r\n");
    OpenFileMode(first);

    // One users file in the folder: taken without asking.
    prompts.openAnswers = {second};
    // Open first asks for the mount point file and then looks for a users file in the folder. It
    // finds only.user alone there, so one chooser is recorded.
    model->Open(model->fields());
    EXPECT_EQ(prompts.opened, std::vector<DataFileKind>{DataFileKind::Vfs});
    EXPECT_EQ(state.vfsFilePath, second);
    EXPECT_EQ(state.userFilePath, (folder.path() / "only.user").string());
    EXPECT_EQ(List(), std::vector<std::string>{pub + "|/second|alice|staff|700|n"});
    // "carol" comes from the users file and "alice" from the line now shown. The "default" that
    // the first file brought in is gone, so opening a file fills the boxes afresh.
    EXPECT_EQ(Texts(model->ownerUsers()), (std::vector<std::string>{"alice", "carol"}));
    EXPECT_EQ(model->TitlePath(), second);

    // Two: asked; cancelling opens nothing and keeps both paths, so Save cannot put this
    // list into the file that was about to be opened.
    WriteBytes(folder.File("other.user"), "dave:2:pw:ops:1:0:0:0:0:0:0:0::\r\n");
    prompts.opened.clear();
    // The first answer picks a file and the second cancels the users chooser. Both answers are
    // needed before anything is taken over, so the path just chosen must not reach the state
    // either.
    prompts.openAnswers = {first, std::nullopt};
    model->Open(model->fields());
    EXPECT_EQ(prompts.opened.size(), 2u);
    EXPECT_EQ(state.vfsFilePath, second);
    EXPECT_EQ(state.userFilePath, (folder.path() / "only.user").string());
    EXPECT_EQ(List(), std::vector<std::string>{pub + "|/second|alice|staff|700|n"});

    // An empty answer means default.user in the current folder.
    prompts.openAnswers = {first, std::string()};
    model->Open(model->fields());
    EXPECT_EQ(state.userFilePath, (folder.path() / "default.user").string());
    EXPECT_EQ(List(), std::vector<std::string>{pub + "|/pub|default|default|754|r"});
    // There is no default.user on disk, which is no obstacle: the box then holds just the owner of
    // the line shown.
    EXPECT_TRUE(Texts(model->ownerUsers()) == std::vector<std::string>{"default"});

    // Cancelling the first chooser changes nothing.
    prompts.openAnswers = {std::nullopt};
    model->Open(model->fields());
    EXPECT_EQ(state.vfsFilePath, first);
}

TEST_F(VfsEditorTest, NamesTypedWithoutAnExtensionGetTheirKinds) {
    const std::string typed = folder.File("typed");
    WriteBytes(typed + ".vfs", Crlf({"/p|/x|u|g|754|r"}));
    OpenWizardMode(folder.Dir("ftp"));
    // Both names lack an extension, and each gets the one of its chooser, ".vfs" and ".user". The
    // folder has no users file, which is why the second chooser opens, and owners.user need not
    // exist.
    prompts.openAnswers = {typed, folder.File("owners")};
    model->Open(model->fields());
    EXPECT_EQ(state.vfsFilePath, typed + ".vfs");
    EXPECT_EQ(state.userFilePath, folder.File("owners") + ".user");
    EXPECT_EQ(List(), std::vector<std::string>{"/p|/x|u|g|754|r"});

    prompts.saveAnswers = {folder.File("copy")};
    EXPECT_TRUE(model->SaveAs(model->fields()).notices.empty());
    // A successful Save As also moves the state to the new name, with the extension included, so
    // later saves go to the copy.
    EXPECT_EQ(state.vfsFilePath, folder.File("copy") + ".vfs");
    EXPECT_EQ(ReadBytes(folder.File("copy") + ".vfs"), Crlf({"/p|/x|u|g|754|r"}));
}

TEST_F(VfsEditorTest, OpenFromWizardModeSwitchesToFileMode) {
    const std::string path = folder.File("x.vfs");
    WriteBytes(path, Crlf({"/p|/x|u|g|754|r"}));
    OpenWizardMode(folder.Dir("ftp"));
    prompts.openAnswers = {path, std::string(folder.File("u.user"))};
    model->Open(model->fields());
    EXPECT_TRUE(model->fileMode());
    EXPECT_EQ(List(), std::vector<std::string>{"/p|/x|u|g|754|r"});
    // Lines read in file mode belong to their file and not to the design, so they must not turn up
    // in state.vfsLines.
    EXPECT_TRUE(state.vfsLines.empty());
}

TEST_F(VfsEditorTest, NewThenSaveReplacesTheFileLastOpened) {
    const std::string path = folder.File("site.vfs");
    WriteBytes(path, Crlf({"/old|/old|default|default|754|r"}));
    OpenFileMode(path);
    // New empties the list and the form but keeps the name of the file opened before. The Save
    // below therefore replaces that file without asking for a name.
    model->New();
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(model->fields(), VfsFields{});
    const std::string dir = folder.Dir("fresh");
    model->Add(Form(dir, "/fresh"));
    EXPECT_TRUE(model->Save(model->fields()).notices.empty());
    EXPECT_TRUE(prompts.saveProposals.empty());
    EXPECT_EQ(ReadBytes(path), Crlf({dir + "|/fresh|default|default|754|r"}));
}

// In wizard mode the editor has no file of its own: VfsFilePath may name a file of an
// earlier design, which New and Save must not replace without the administrator naming it.
TEST_F(VfsEditorTest, NewThenSaveFromWizardModeAsksForTheFileName) {
    const std::string earlier = folder.File("earlier.vfs");
    WriteBytes(earlier, Crlf({"/keep|/|default|default|754|r"}));
    state.vfsFilePath = earlier;
    OpenWizardMode(folder.Dir("ftp"));
    model->New();
    EXPECT_TRUE(model->fileMode());
    EXPECT_EQ(model->TitlePath(), "");
    const std::string dir = folder.Dir("fresh");
    model->Add(Form(dir, "/fresh"));

    // Cancelling the chooser is no error: there is no notice and nothing is written. The held path
    // serves as the proposed name and stays in the state.
    prompts.saveAnswers = {std::nullopt};
    EXPECT_TRUE(model->Save(model->fields()).notices.empty());
    EXPECT_EQ(prompts.saveProposals, std::vector<std::string>{earlier});
    EXPECT_EQ(ReadBytes(earlier), Crlf({"/keep|/|default|default|754|r"}));
    EXPECT_EQ(state.vfsFilePath, earlier);

    const std::string chosen = folder.File("chosen.vfs");
    prompts.saveAnswers = {chosen};
    model->Save(model->fields());
    EXPECT_EQ(ReadBytes(chosen), Crlf({dir + "|/fresh|default|default|754|r"}));
    EXPECT_EQ(state.vfsFilePath, chosen);
    EXPECT_EQ(model->TitlePath(), chosen);

    // From now on it is this editor's file.
    EXPECT_TRUE(model->Ok(model->fields()).accepted);
    EXPECT_EQ(prompts.saveProposals.size(), 2u);
}

TEST_F(VfsEditorTest, AFileThatCannotBeWrittenKeepsTheDialogOpenAndLosesNothing) {
    const std::string good = folder.File("good.vfs");
    WriteBytes(good, Crlf({"/a|/a|default|default|754|r"}));
    WriteBytes(folder.File("plain"), "a regular file, not a folder");
    // The parent of this path is a regular file, so writing fails whatever rights the tests run
    // with. Taking away write permission would not stop a privileged user.
    const std::string bad = folder.File("plain/site.vfs");

    OpenFileMode(good);
    // Save As to a name that cannot be written: the old name still stands.
    prompts.saveAnswers = {bad};
    const VfsOutcome saveAs = model->SaveAs(model->fields());
    ASSERT_EQ(saveAs.notices.size(), 1u);
    ASSERT_TRUE(saveAs.notices[0].As<FileError>());
    EXPECT_EQ(saveAs.notices[0].As<FileError>()->path(), bad);
    EXPECT_FALSE(saveAs.notices[0].As<FileError>()->reason().empty());
    // The new name may be taken over only after the write has succeeded. Otherwise the next Save
    // would go to a path that cannot be written.
    EXPECT_EQ(state.vfsFilePath, good);
    EXPECT_EQ(model->TitlePath(), good);

    // OK and Save on a file whose folder became a regular file after it was read.
    const std::string site = (folder.Dir("site") / "site.vfs").string();
    OpenFileMode(site);
    // The folder is still empty, since opening a missing file creates nothing, and
    // std::filesystem::remove deletes a directory only when it is empty.
    std::filesystem::remove(folder.File("site"));
    WriteBytes(folder.File("site"), "no longer a folder");
    const std::string dir = folder.Dir("d");
    model->Add(Form(dir, "/d"));
    // Ok runs first and must leave the model in file mode with its list intact, because Save then
    // runs on the same model and has to fail in the same way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const VfsOutcome outcome =
            attempt == 0 ? model->Ok(model->fields()) : model->Save(model->fields());
        EXPECT_FALSE(outcome.accepted);
        ASSERT_EQ(outcome.notices.size(), 1u);
        ASSERT_TRUE(outcome.notices[0].As<FileError>());
        EXPECT_EQ(outcome.notices[0].As<FileError>()->path(), site);
        EXPECT_TRUE(model->fileMode());
        EXPECT_EQ(List(), std::vector<std::string>{dir + "|/d|default|default|754|r"});
    }
    EXPECT_EQ(ReadBytes(good), Crlf({"/a|/a|default|default|754|r"}));
}

TEST_F(VfsEditorTest, AFileThatCannotBeReadIsNotReplacedUnasked) {
    // A directory under the name of the file makes the read fail although the path exists, which
    // sets this apart from a missing file that simply opens as an empty list.
    const std::string folderNamedVfs = folder.Dir("site.vfs");
    const VfsOutcome opening = OpenFileMode(folderNamedVfs);
    ASSERT_EQ(opening.notices.size(), 1u);
    ASSERT_TRUE(opening.notices[0].As<FileError>());
    EXPECT_EQ(opening.notices[0].As<FileError>()->operation(), FileError::Operation::Read);
    EXPECT_EQ(opening.notices[0].As<FileError>()->path(), folderNamedVfs);

    // After a failed read Ok asks for a name instead of writing to the path it was given, and the
    // cancelled chooser leaves the dialog open.
    prompts.saveAnswers = {std::nullopt};
    EXPECT_FALSE(model->Ok(model->fields()).accepted);
    EXPECT_EQ(prompts.saveProposals.size(), 1u);
}

TEST_F(VfsEditorTest, PathsTheDefinitionCannotHoldAreRefused) {
    OpenFileMode(folder.File("a.vfs"));
    // The path has 1 + 300 + 4 = 305 characters. It is refused with a FormatProblem and not with
    // an error from the file system, and the old path stays.
    prompts.saveAnswers = {"/" + std::string(300, 'p') + ".vfs"};
    const VfsOutcome outcome = model->SaveAs(model->fields());
    ASSERT_EQ(outcome.notices.size(), 1u);
    ASSERT_TRUE(outcome.notices[0].As<FormatProblem>());
    EXPECT_EQ(outcome.notices[0].As<FormatProblem>()->kind, FormatProblem::Kind::TooLong);
    EXPECT_EQ(state.vfsFilePath, folder.File("a.vfs"));
}

}  // namespace
}  // namespace ftpd

namespace ftpd {
namespace {

// Another program writes the file while the editor holds its list: Save asks before
// overwriting, and Reload and Cancel write nothing.
TEST_F(VfsEditorTest, AFileChangedSinceItWasReadIsNotOverwrittenUnasked) {
    using Answer = FilePrompts::ChangedFileAnswer;
    const std::string path = folder.File("site.vfs");
    const std::string root = folder.Dir("root");
    const std::string mine = folder.Dir("mine");
    WriteBytes(path, Crlf({root + "|/|default|default|754|r"}));
    OpenFileMode(path);
    // This line exists in the editor's list only, so it shows below whether the list was kept,
    // dropped or written.
    model->Add(Form(mine, "/mine"));

    // Rewritten in place, then replaced by a file of the same size in the same instant.
    const std::string theirs = Crlf({root + "|/|default|default|754|r", "/x|/theirs|a|b|754|r"});
    WriteBytes(path, theirs);
    // Cancel returns no notice, and the file keeps the bytes of the other program. The list in the
    // editor is left as it was, so the next command has to ask again.
    prompts.changedAnswers = {Answer::Cancel};
    EXPECT_TRUE(model->Save(model->fields()).notices.empty());
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_EQ(prompts.changedFiles, std::vector<std::string>{path});

    // Reload drops the editor's own list for the lines on disk, so the line for "/mine" is lost
    // and has to be added again afterwards.
    prompts.changedAnswers = {Answer::Reload};
    EXPECT_FALSE(model->Ok(model->fields()).accepted);  // the dialog stays, with their list
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_GE(Row("/x|/theirs|a|b|754|r"), 0);
    EXPECT_LT(Row(mine + "|/mine|default|default|754|r"), 0);

    // Their file is now the one read: no question, and their line stays.
    model->Add(Form(mine, "/mine"));
    EXPECT_TRUE(model->Save(model->fields()).notices.empty());
    const std::string merged = ReadBytes(path);
    EXPECT_NE(merged.find("/theirs"), std::string::npos);
    EXPECT_NE(merged.find("|/mine|"), std::string::npos);
    // The count is still two, one for Cancel and one for Reload, so the Save after the reload
    // asked nothing.
    EXPECT_EQ(prompts.changedFiles.size(), 2u);

    std::string sameSize = merged;
    // find gives the position of the "/" before "theirs", so one byte changes and the length stays
    // the same. A check by size alone would miss it.
    sameSize[sameSize.find("/theirs")] = '_';
    WriteBytes(path + ".new", sameSize);
    // The rename puts another file in place of the old one, so the change has to be noticed even
    // when size and time match.
    std::filesystem::rename(path + ".new", path);
    prompts.changedAnswers = {Answer::Overwrite};
    // The list has not changed since the last Save, so Overwrite restores exactly the bytes of
    // merged and the altered line is gone.
    EXPECT_TRUE(model->Ok(model->fields()).accepted);
    EXPECT_EQ(ReadBytes(path), merged);
    EXPECT_EQ(prompts.changedFiles.size(), 3u);
}

}  // namespace
}  // namespace ftpd
