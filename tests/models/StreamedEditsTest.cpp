// The command line's streamed changes of one record (UserFileEdit, AllowFileEdit) write
// the bytes the user management dialog writes for the same command, and refuse what it
// refuses in the same words, on files of every shape.
#include <gtest/gtest.h>

#include <functional>

#include "NoticeChecks.h"
#include "UserManagerTestSupport.h"
#include "models/AllowFileEdit.h"
#include "models/UserFileEdit.h"
#include "models/UserManagerModel.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

using test::NoticeOf;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Each string is a whole user file. Between them they cover an empty file, CR LF and LF line ends,
// a last line without an end, empty lines, repeated names and records cut short. The address test
// takes the second one by its index as its user file, so keep that one in place and keep a user b
// in it.
const char* const kShapes[] = {
    "",
    "a:2:pw:g:1:0:0:0:0:0:0:0:n:eng\r\nb:2:pw:g:1:0:0:0:0:0:0:0:n:eng\r\nc:1:x:h:1\r\n",
    "a:2:pw:g:1:0:0:0:0:0:0:0:n:eng\nb:2:pw:g:1:0:0:0:0:0:0:0:n:eng\nc:3",
    "\r\n\r\nb:2:pw:g:1:0:0:0:0:0:0:0:n:eng\r\n\r\na:1\r\nb:2:pw:g:1:0:0:0:0:0:0:0:n:eng\r\n",
    // Two records of b, a short one, and a group with a blank at its end.
    "a:2:pw:g :1:0:0:0:0:0:0:0:n:eng\r\nb:1\r\nc:0:pw:Zed:1\r\nb:3:pw:g:0:1:2:3:4:1:5:6:m:cht\r\n",
};

// A change made through the form both take; the dialog shows `name` first.
using FormChange = std::function<void(UserManagerForm&)>;
// Selects the method to call on both sides, so that the dialog and the streamed edit run the same
// command.
enum class Command { Add, Update, Delete };

// What a notice says, as far as the words rendered from it go.
std::string Said(const ModelNotice& notice) {
    // The severity comes first, so an error on one side and a warning on the other do not compare
    // equal even when the rest matches.
    std::string said = notice.warning() ? "warning: " : "error: ";
    if (const auto* m = notice.As<UserManagerMessage>())
        return said + "message " + std::to_string(static_cast<int>(*m));
    if (const auto* p = notice.As<FormatProblem>()) {
        // The value and both numbers are included because a comparison of kind and field alone
        // would miss a difference in the limit or in the length measured.
        return said + "problem " + std::to_string(static_cast<int>(p->kind)) + " of field " +
               std::to_string(static_cast<int>(p->field)) + " \"" + p->value + "\" " +
               std::to_string(p->limit) + "/" + std::to_string(p->actual);
    }
    if (const auto* l = notice.As<LongLine>())
        return said + "long line " + l->file + ":" + std::to_string(l->lineNumber);
    if (const auto* e = notice.As<FileError>()) return said + e->what();
    // Notices of the remaining kinds read alike here, apart from their severity. A kind whose
    // details matter to these tests needs its own branch above.
    return said + "other";
}
// What the notices of a command say, in order.
std::string Said(const std::vector<ModelNotice>& notices) {
    // Silence gets a text of its own, so a failed comparison shows plainly which side said
    // nothing.
    if (notices.empty()) return "(nothing)";
    std::string said;
    for (const ModelNotice& notice : notices) said += (said.empty() ? "" : "; ") + Said(notice);
    return said;
}

// What one side leaves behind: the file as it is after the command, what was said, and the control
// that gets the focus. After a refusal the bytes show whether the file was left alone.
struct Result {
    std::string bytes;
    std::vector<ModelNotice> notices;
    UserManagerControl focus = UserManagerControl::None;
};

// What `user add` starts from.
UserManagerForm NewUser(const std::string& name) {
    // Both sides build an added user from this form, so a difference in the written record cannot
    // come from different starting values.
    UserManagerForm form;
    form.accountAllowed = true;
    form.language = 0;
    form.userName = name;
    return form;
}

// Runs one command as the dialog does: load the files named in the state, show the user, change
// the form, then press the button. The button's method also writes the file, so the bytes can be
// read right after it.
Result ByDialog(const std::string& file, Command command, const std::string& name,
                const FormChange& change) {
    WizardState state;
    state.userFilePath = file;
    UserManagerModel dialog(state);
    dialog.Initialise();
    UserManagerForm form = dialog.CurrentForm();
    // Update and Delete work on an existing record, so the user is selected first and the form is
    // taken again to hold that record's values. Add replaces the form instead.
    if (command != Command::Add) {
        dialog.ShowSelectedUser(dialog.users().Find(name));
        form = dialog.CurrentForm();
    } else {
        form = NewUser(name);
    }
    change(form);
    const UserManagerOutcome outcome = command == Command::Add      ? dialog.AddUser(form)
                                       : command == Command::Update ? dialog.UpdateUser(form)
                                                                    : dialog.DeleteUser(form);
    return {ReadBytes(file), outcome.notices, outcome.focus};
}

// Runs the same command through the streamed edit, which is given the file and the one user name
// at the start. Open has to come before CurrentForm, which supplies the record's values for Update
// and Delete.
Result ByEdit(const std::string& file, Command command, const std::string& name,
              const FormChange& change) {
    UserFileEdit edit(file, name);
    edit.Open();
    UserManagerForm form = edit.CurrentForm();
    if (command == Command::Add) form = NewUser(name);
    change(form);
    UserManagerOutcome outcome = command == Command::Add      ? edit.AddUser(form)
                                 : command == Command::Update ? edit.UpdateUser(form)
                                                              : edit.DeleteUser(form);
    // The command only prepares the change; WriteChanges puts it in the file. It is skipped after
    // any notice, and when it does run its outcome replaces the command's, so a failure to write
    // is compared too.
    if (outcome.notices.empty()) outcome = edit.WriteChanges();
    return {ReadBytes(file), outcome.notices, outcome.focus};
}

TEST(StreamedEdits, UserChangesWriteAndRefuseAsTheDialog) {
    const struct {
        const char* title;
        Command command;
        const char* name;
        FormChange change;
    } cases[] = {
        {"add a new user", Command::Add, "new", [](UserManagerForm& f) { f.note = "hi"; }},
        {"add over a user", Command::Add, "b", [](UserManagerForm& f) { f.password = "p"; }},
        {"update a user", Command::Update, "b", [](UserManagerForm& f) { f.note = "new note"; }},
        {"update the first user", Command::Update, "a", [](UserManagerForm& f) { f.level = 1; }},
        {"update a short record", Command::Update, "c", [](UserManagerForm& f) { f.ratio = "3"; }},
        {"delete a user", Command::Delete, "b", [](UserManagerForm&) {}},
        {"delete the first user", Command::Delete, "a", [](UserManagerForm&) {}},
        {"a note with the separator", Command::Add, "new",
         [](UserManagerForm& f) { f.note = "a:b"; }},
        {"a number box without a number", Command::Update, "b",
         [](UserManagerForm& f) { f.uploaded = "many"; }},
        {"a typed group with a blank at its end", Command::Add, "new",
         [](UserManagerForm& f) { f.group = "g "; }},
        {"a record over the line limit", Command::Update, "b",
         [](UserManagerForm& f) { f.note = std::string(600, 'n'); }},
    };
    TempFolder folder;
    const std::string file = (folder / "s.user").string();
    // Every command runs on every shape, 55 pairs in all, so some commands meet files that lack
    // their user or hold it twice.
    for (const char* shape : kShapes) {
        for (const auto& c : cases) {
            WriteBytes(file, shape);
            const Result dialog = ByDialog(file, c.command, c.name, c.change);
            // The dialog may have changed the file, so it is put back before the streamed edit
            // gets its turn.
            WriteBytes(file, shape);
            const Result edit = ByEdit(file, c.command, c.name, c.change);
            const std::string where = std::string(c.title) + " in\n" + shape;
            // Skips a pair only when all of this holds: the dialog was silent, the command needs
            // an existing user, the file did not change and the name is not in it. Updating b in
            // the empty file is such a pair if the dialog says nothing. A dialog that does give a
            // notice is still compared.
            if (dialog.notices.empty() && c.command != Command::Add && dialog.bytes == shape &&
                std::string_view(shape).find(std::string(c.name) + ":") == std::string::npos)
                continue;  // the dialog shows no such user; the command line says so itself
            EXPECT_EQ(edit.bytes, dialog.bytes) << where;
            EXPECT_EQ(Said(edit.notices), Said(dialog.notices)) << where;
            EXPECT_EQ(edit.focus, dialog.focus) << where;
        }
    }
}

TEST(StreamedEdits, AChangeOfAFileWithAnOverLongLineIsRefusedUnwritten) {
    TempFolder folder;
    const std::string file = (folder / "s.user").string();
    const std::string bytes = "a:1\r\n" + std::string(600, 'x') + "\r\nb:2\r\n";
    WriteBytes(file, bytes);
    UserFileEdit edit(file, "b");
    const ModelOutcome<> opened = edit.Open();
    ASSERT_TRUE(NoticeOf<LongLine>(opened));
    // The long line is reported on opening without stopping it. The refusal comes only with the
    // command that would change the file.
    ASSERT_FALSE(opened.stopped());
    const UserManagerOutcome outcome = edit.DeleteUser(edit.CurrentForm());
    ASSERT_FALSE(outcome.notices.empty());
    EXPECT_TRUE(outcome.stopped());
    // Called in spite of the refusal, to show that even then the file keeps its bytes.
    edit.WriteChanges();
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST(StreamedEdits, AddressChangesWriteAsTheDialog) {
    // The shapes mix line ends, hold a line without a user, repeat an address of b, give the same
    // address to another user and end without a line end.
    const char* const allowShapes[] = {
        "",
        "b@10.0.0.1\r\n172.16.\r\nb@10.0.0.2\nc@10.0.0.1\r\nb@10.0.0.1\r\n",
        "\r\nb@10.0.0.2\r\n\r\nb@10.0.0.3",
    };
    const struct {
        const char* address;
        bool add;
    } cases[] = {{"10.0.0.9", true}, {"10.0.0.1", true}, {"10.0.0.2", false},
                 {"10.0.0.9", false}, {"bad@address", true}};
    TempFolder folder;
    const std::string users = (folder / "s.user").string();
    const std::string allow = (folder / "s.allow").string();
    // The user file stays the same throughout, since these commands change only the allow file.
    WriteBytes(users, kShapes[1]);
    for (const char* shape : allowShapes) {
        for (const auto& c : cases) {
            WriteBytes(allow, shape);
            WizardState state;
            state.userFilePath = users;
            state.allowFilePath = allow;
            UserManagerModel dialog(state);
            dialog.Initialise();
            dialog.ShowSelectedUser(dialog.users().Find("b"));
            UserManagerForm form = dialog.CurrentForm();
            form.address = c.address;
            const UserManagerOutcome byDialog =
                c.add ? dialog.AddAddress(form) : dialog.DeleteAddress(form);
            // Both sides use the same path, so the dialog's result has to be kept before the file
            // is reset.
            const std::string dialogBytes = ReadBytes(allow);

            WriteBytes(allow, shape);
            AllowFileEdit edit(users, allow, "b", c.address);
            // Opening must be silent for every address, bad@address included, so anything said
            // about an address comes from the commands that follow.
            ASSERT_EQ(Said(edit.Open().notices), "(nothing)");
            UserManagerOutcome byEdit = c.add ? edit.AddAddress() : edit.DeleteAddress();
            if (byEdit.notices.empty()) byEdit = edit.WriteChanges();
            const std::string where = std::string(c.address) + (c.add ? " added to\n" : " removed from\n") + shape;
            EXPECT_EQ(Said(byEdit.notices), Said(byDialog.notices)) << where;
            // The dialog rewrites the file even when the user had no such address; a
            // script's delete of what is gone already is no change, and writes nothing.
            const bool gone = !c.add && std::string_view(shape).find(std::string("b@") +
                                                                     c.address) == std::string::npos;
            EXPECT_EQ(ReadBytes(allow), gone ? std::string(shape) : dialogBytes) << where;
        }
    }
}

}  // namespace
}  // namespace ftpd
