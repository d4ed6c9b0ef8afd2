/*
 * Exercises the virtual file system editor through its controls, menu and tree, and checks the
 * mount lines it keeps in the shared state and writes to .vfs files. The editor opens in one of
 * two modes: wizard mode starts a new list from the server root, while file mode loads the file
 * named in the state. The fixture prepares a root folder and a users file, which supplies the
 * owner names, before an editor is created. Edits pass from the fields to the mount list and the
 * tree; Ok, Save or Save As carries them further. Prompts are answered from a queue filled
 * beforehand.
 */
#include <gmock/gmock.h>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "VfsGuiSupport.h"
#include "wizard/app/Tooltip.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/vfs/VfsIds.h"

namespace ftpd::test {
namespace {

using namespace VfsEditorIds;

using ::testing::HasSubstr;

// Tests that need window focus or a chosen mode open the editor through Shown; tests of layout and
// captions create it directly.
class VfsEditorDlgTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        root = Folder("ftp");
        state.definition.rootDirectory = root;
        state.userFilePath = InFolder("site.user").string();
        // The groups appear here as staff, then guests, while the group box lists guests first, so
        // the order in the box is not that of the file.
        Write(InFolder("site.user"), CrlfLines({"alice:2:pw:staff:1:0:0:0:0:0:0:0::default",
                                                "bob:3:pw:guests:1:0:0:0:0:0:0:0::eng"}));
    }

    // Creates missing parents and accepts a folder that already exists. The result is a
    // std::string, so a name that is not valid text keeps its bytes.
    std::string Folder(const std::string& name) const {
        std::filesystem::create_directories(InFolder(name));
        return InFolder(name).string();
    }

    // The editor shown and active, so that focus and keys behave as for the user.
    std::unique_ptr<CVfsEditorDlg> Shown(bool fileMode = false) {
        auto dialog = std::make_unique<CVfsEditorDlg>(*context, nullptr);
        // The mode is set before show() so that the editor opens in it: false starts from the
        // server root, true loads state.vfsFilePath.
        dialog->setFileMode(fileMode);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // Sets every field of a mount point except the two owners. A following Add uses whatever the
    // owner boxes hold, so tests that care about owners set them separately.
    void Fill(const QWidget* dialog, const std::string& physical, const QString& virtualPath,
              const char* permissions = "754", bool inherit = true) {
        SetText(dialog, kPhysicalPath, QString::fromStdString(physical));
        SetText(dialog, kVirtualPath, virtualPath);
        // One octal digit each for owner, same group and others, with R as 4, W as 2 and X as 1.
        // For 754 that ticks R, W and X for the owner, R and X for the group, and R for others.
        SetPermissions(dialog, permissions);
        SetChecked(dialog, kInherit, inherit);
    }

    // Joins caption and text so that one comparison checks the kind, the wording and the order of
    // the messages.
    QStringList MessageTexts() const {
        QStringList texts;
        for (const auto& message : prompts.messages) texts << message.caption + ": " + message.text;
        return texts;
    }

    // The path also stored in state.definition.rootDirectory, kept here for building expected
    // mount lines.
    std::string root;
};

TEST_F(VfsEditorDlgTest, ControlsCarryTheirIdsTextsTipsAndReadingOrder) {
    CVfsEditorDlg dialog(*context, nullptr);
    EXPECT_EQ(dialog.objectName(), "IDD_132");
    EXPECT_EQ(dialog.windowTitle(), "server configuration wizard - virtual file system");
    // The order of this array is itself the expectation: it is the order in which Tab should visit
    // the controls.
    const int ids[] = {kMountList,  kAdd,         kDelete,      kUpdate,     kPhysicalPath,
                       kBrowse,     kVirtualPath, kOwnerUser,   kOwnerGroup, kOwnerRead,
                       kOwnerWrite, kOwnerDelete, kGroupRead,   kGroupWrite, kGroupDelete,
                       kOtherRead,  kOtherWrite,  kOtherDelete, kInherit,    kOk,
                       kCancel};
    QStringList order;
    QWidget* widget = Control(&dialog, kMountList);
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        ASSERT_NE(widget, nullptr);
        order << widget->objectName();
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
        // Skips widgets without an IDC_ name, such as the inner parts of compound controls, and
        // those that take no focus, such as labels. The focus chain is a ring, so after the last
        // control the search comes round to the start and still ends.
        do {
            widget = widget->nextInFocusChain();
        } while (!widget->objectName().startsWith("IDC_") || widget->focusPolicy() == Qt::NoFocus);
    }
    QStringList expected;
    for (int id : ids) expected << ControlName(id);
    EXPECT_EQ(order, expected);

    EXPECT_EQ(Control(&dialog, kPhysicalPath)->accessibleName(), "physical path of mount point :");
    EXPECT_EQ(Control(&dialog, kVirtualPath)->accessibleName(), "virtual path of mount point :");
    EXPECT_EQ(Control(&dialog, kOwnerUser)->accessibleName(), "owner user");
    EXPECT_EQ(Control(&dialog, kOwnerGroup)->accessibleName(), "owner group");
    EXPECT_EQ(Control(&dialog, kGroupDelete)->accessibleName(), "same group users X");
    const std::pair<int, const char*> texts[] = {
        {kAdd, "Add"},
        {kDelete, "Delete"},
        {kUpdate, "Update"},
        {kBrowse, "..."},
        {kOwnerLabel, "owner"},
        {kGroupLabel, "same group users"},
        {kOtherLabel, "other group users"},
        {kOwnerRead, "R"},
        {kGroupWrite, "W"},
        {kOtherDelete, "X"},
        {kInherit, "child directories inherit parent permissions"},
        {kOk, "Ok"},
        {kCancel, "Cancel"}};
    for (const auto& [id, text] : texts) {
        QWidget* control = Control(&dialog, id);
        // QLabel and QAbstractButton share no text() in a common base, so the cast decides which
        // one to call. Push buttons and check boxes both take the second branch.
        const QString shown = qobject_cast<QLabel*>(control)
                                  ? qobject_cast<QLabel*>(control)->text()
                                  : qobject_cast<QAbstractButton*>(control)->text();
        EXPECT_EQ(shown, text) << id;
    }
    // Enter in a dialog presses the default button, which the Enter test further down depends on.
    EXPECT_TRUE(FindControl<QPushButton>(&dialog, kOk)->isDefault());

    for (int id : {kOwnerLabel, kGroupLabel, kOtherLabel}) {
        EXPECT_EQ(TooltipText(Control(&dialog, id)),
                  "the below 3 check boxes are the permissions of the owner of this virtual "
                  "directory");
    }
    for (int id : {kOwnerRead, kGroupRead, kOtherRead}) {
        EXPECT_EQ(TooltipText(Control(&dialog, id)),
                  "allows downloading files and reading directory lists from this directory");
    }
    for (int id : {kOwnerWrite, kGroupWrite, kOtherWrite}) {
        EXPECT_EQ(TooltipText(Control(&dialog, id)),
                  "allows uploading files and making directories under this directory");
    }
    for (int id : {kOwnerDelete, kGroupDelete, kOtherDelete}) {
        EXPECT_EQ(TooltipText(Control(&dialog, id)),
                  "allows deleting , renaming and overwriting files under this directory");
    }
    EXPECT_EQ(TooltipText(Control(&dialog, kInherit)),
              "if checked , the child paths under this path will inherit the permissions of "
              "this directory");
    // With this attribute Qt shows tips even while the window is not the active one.
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_AlwaysShowToolTips));

    EXPECT_EQ(dialog.findChild<QMenuBar*>()->actions().at(0)->text(), "File (&F)");
    QStringList menu;
    for (int id : {kOpen, kNew, kSave, kSaveAs}) {
        // The texts are compared with their ampersands, so the keyboard mnemonics are checked too.
        menu << dialog.findChild<QAction*>(ControlName(id))->text();
    }
    EXPECT_EQ(menu, QStringList({"Open (&O)", "New (&N)", "Save (&S)", "Save as ..(&A)"}));
}

TEST_F(VfsEditorDlgTest, WizardModeStartsFromTheServerRootWithTheFirstOwners) {
    // Put there to show that opening in wizard mode discards an older list.
    state.vfsLines.Insert("a list confirmed earlier");
    auto dialog = Shown();
    // The fields are physical path, virtual path, owner, group, permissions and inheritance, where
    // r means that child directories inherit and n that they do not. The owners are the first
    // entries of the two boxes.
    const std::string rootLine = root + "|/|alice|guests|755|r";
    EXPECT_EQ(MountLines(dialog.get()), std::vector<std::string>{rootLine});
    EXPECT_EQ(SelectedRow(dialog.get()), 0);
    // The line on show is still the editor's own; the state stays empty until the list is
    // confirmed.
    EXPECT_TRUE(state.vfsLines.empty());
    EXPECT_EQ(Text(dialog.get(), kPhysicalPath).toStdString(), root);
    EXPECT_EQ(Text(dialog.get(), kVirtualPath), "/");
    EXPECT_EQ(Text(dialog.get(), kOwnerUser), "alice");
    EXPECT_EQ(Text(dialog.get(), kOwnerGroup), "guests");
    EXPECT_EQ(OwnerEntries(dialog.get(), kOwnerUser), QStringList({"alice", "bob"}));
    EXPECT_EQ(OwnerEntries(dialog.get(), kOwnerGroup), QStringList({"guests", "staff"}));
    EXPECT_EQ(Permissions(dialog.get()), "755");
    EXPECT_TRUE(IsChecked(dialog.get(), kInherit));
    // A tree row gives the name, physical path, permissions, owners and inheritance. The digits
    // 755 appear here as RWX R-X R-X.
    EXPECT_EQ(TreeRows(dialog.get()), QStringList({"/ | " + QString::fromStdString(root) +
                                                   " | RWX R-X R-X | alice : guests | yes"}));
}

TEST_F(VfsEditorDlgTest, AddDeleteAndUpdateShowTheirMessages) {
    const std::string pub = Folder("pub");
    const std::string other = Folder("other");
    auto dialog = Shown();
    // A short name for the helpers; the unique_ptr keeps ownership and must outlive it.
    QWidget* d = dialog.get();

    Fill(d, "", "/pub");
    Click(d, kAdd);
    EXPECT_EQ(MessageTexts(), QStringList({"ERROR: physical path can not be empty"}));
    // Messages pile up from here to the count of four: index 0 is the empty path, 1 the missing
    // folder, 2 the virtual path without a leading slash, and 3 the one containing a bar.
    Fill(d, InFolder("missing").string(), "/pub");
    Click(d, kAdd);
    Fill(d, pub, "pub");
    Click(d, kAdd);
    // The bar separates the fields of a mount line, so inside a path it would split the line in
    // the wrong place.
    Fill(d, pub, "/a|b");
    Click(d, kAdd);
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[1].text, "physical path does not exist");
    EXPECT_EQ(prompts.messages[2].text,
              "must be a full virtual path , starting from / ( root directory )");
    EXPECT_THAT(prompts.messages[3].text.toStdString(), HasSubstr("\u201C|\u201D"));
    // None of the four refused entries reached the list; the root line is still alone.
    EXPECT_EQ(MountLines(d).size(), 1u);

    // Owners picked from the boxes' lists.
    Fill(d, pub, "/pub", "750", false);
    // Index 1 is bob among the users and, in the next line, staff among the groups.
    OwnerBox(d, kOwnerUser)->setCurrentIndex(1);
    OwnerBox(d, kOwnerGroup)->setCurrentIndex(1);
    Click(d, kAdd);
    const std::string pubLine = pub + "|/pub|bob|staff|750|n";
    // RowOf gives -1 when no line matches. Only presence is checked, so the test does not depend
    // on where the list places a new line.
    EXPECT_NE(RowOf(d, pubLine), -1);
    EXPECT_EQ(Text(d, kVirtualPath), "/pub");  // the fields stay as typed

    // A typed name that is no entry of the list is not used.
    prompts.messages.clear();
    Fill(d, other, "/other");
    SetText(d, kOwnerUser, "carol");
    SetText(d, kOwnerGroup, "nobody");
    Click(d, kAdd);
    // These are warnings and not errors: the line is still added, with default in place of both
    // unknown names.
    EXPECT_EQ(MessageTexts(),
              QStringList({"WARNING: empty directory owner , using default",
                           "WARNING: empty directory owner group , using default"}));
    for (const auto& message : prompts.messages) EXPECT_EQ(message.icon, QMessageBox::Warning);
    EXPECT_NE(RowOf(d, other + "|/other|default|default|754|r"), -1);

    // An existing virtual path: that line is selected and shown.
    prompts.messages.clear();
    // Differs from the existing /pub line in folder, owner and permissions, so the checks below
    // can tell whether the fields were reloaded from that line.
    Fill(d, other, "/pub");
    OwnerBox(d, kOwnerUser)->setCurrentIndex(0);
    OwnerBox(d, kOwnerGroup)->setCurrentIndex(0);
    Click(d, kAdd);
    EXPECT_EQ(MessageTexts().back(),
              "ERROR: virtual path already exists , please delete that virtual path first , or "
              "use update button to update this virtual path");
    EXPECT_EQ(prompts.messages.back().icon, QMessageBox::Critical);
    EXPECT_EQ(SelectedRow(d), RowOf(d, pubLine));
    // The typed folder is replaced by that of the existing line, and likewise alice by bob and 754
    // by 750.
    EXPECT_EQ(Text(d, kPhysicalPath).toStdString(), pub);
    EXPECT_EQ(Text(d, kOwnerUser), "bob");
    EXPECT_EQ(Permissions(d), "750");

    // The root can change its folder, not its virtual path, and cannot be deleted.
    const std::string rootLine = root + "|/|alice|guests|755|r";
    SelectLine(d, RowOf(d, rootLine));
    prompts.messages.clear();
    // Selecting the root line has filled the fields, so the virtual path is the one thing that
    // differs when Update is pressed.
    SetText(d, kVirtualPath, "/x");
    Click(d, kUpdate);
    Click(d, kDelete);
    EXPECT_EQ(MessageTexts(),
              QStringList({"ERROR: please do not change the virtual path / to other virtual "
                           "paths , but you can change its physical path to another directory",
                           "ERROR: please do not delete the virtual path / for FTP server root "
                           "directory  , but you can change its physical path or the "
                           "permissions"}));
    EXPECT_NE(RowOf(d, rootLine), -1);
    // The refused Update also puts the field back, so /x does not linger beside an unchanged line.
    EXPECT_EQ(Text(d, kVirtualPath), "/");

    // Update replaces the selected line; Delete removes one.
    SelectLine(d, RowOf(d, pubLine));
    // The other fields still hold the values of the selected line, so only 750 becomes 777.
    SetPermissions(d, "777");
    Click(d, kUpdate);
    EXPECT_EQ(RowOf(d, pubLine), -1);
    const std::string updated = pub + "|/pub|bob|staff|777|n";
    EXPECT_NE(RowOf(d, updated), -1);
    // Update leaves nothing selected, which is why the line is selected again before Delete.
    EXPECT_EQ(SelectedRow(d), -1);
    SelectLine(d, RowOf(d, updated));
    Click(d, kDelete);
    EXPECT_EQ(RowOf(d, updated), -1);
    // What remains is the root and /other.
    EXPECT_EQ(MountLines(d).size(), 2u);
}

TEST_F(VfsEditorDlgTest, FolderButtonFillsThePhysicalPathAndCancelKeepsIt) {
    auto dialog = Shown();
    prompts.AnswerFolder(QStringLiteral("/var/tmp"));
    Click(dialog.get(), kBrowse);
    EXPECT_EQ(Text(dialog.get(), kPhysicalPath), "/var/tmp");
    EXPECT_EQ(prompts.folderTitles, QStringList({"Browse for local dir"}));
    // A cancelled chooser. Taking its missing answer as an empty path would clear the field, and
    // the check below would fail.
    prompts.AnswerFolder(std::nullopt);
    Click(dialog.get(), kBrowse);
    EXPECT_EQ(Text(dialog.get(), kPhysicalPath), "/var/tmp");
}

TEST_F(VfsEditorDlgTest, TheTreeFollowsEveryCommandAndMarksMissingFolders) {
    const std::string pub = Folder("pub");
    const std::string docs = Folder("docs");
    // The second line is odd in two ways: its folder does not exist, and 7a5 is not made of octal
    // digits.
    Write(InFolder("site.vfs"),
          CrlfLines({root + "|/|alice|staff|754|r", "/no/such/dir|/gone|alice|staff|7a5|n"}));
    // Must be set before the editor is shown, because file mode loads this path on opening.
    state.vfsFilePath = InFolder("site.vfs").string();
    auto dialog = Shown(true);
    QWidget* d = dialog.get();
    const QString r = QString::fromStdString(root);
    // The missing folder is marked beside its path, and 7a5 is shown as written since it has no R,
    // W and X form.
    EXPECT_EQ(TreeRows(d),
              QStringList({"/ | " + r + " | RWX R-X R-- | alice : staff | yes",
                           "  gone | /no/such/dir (does not exist) | 7a5 | alice : staff | no"}));

    // Fill leaves the owner boxes alone, so the new line takes the alice and staff they already
    // show.
    Fill(d, docs, "/pub/docs", "700", true);
    Click(d, kAdd);
    // Nothing is mounted at /pub yet, so the tree supplies a node for it. Its folder is the root's
    // with /pub added, its permissions and owners are those of the root, and its last column is
    // empty because no mount line stands behind it.
    EXPECT_EQ(TreeRows(d),
              QStringList({"/ | " + r + " | RWX R-X R-- | alice : staff | yes",
                           "  gone | /no/such/dir (does not exist) | 7a5 | alice : staff | no",
                           "  pub | " + r + "/pub | RWX R-X R-- | alice : staff | ",
                           "    docs | " + QString::fromStdString(docs) +
                               " | RWX --- --- | alice : staff | yes"}));

    // The directory on the way becomes a mount point of its own.
    Fill(d, pub, "/pub", "000", false);
    Click(d, kAdd);
    // The supplied values give way to those of the new line: the separate pub folder instead of
    // the one under the root, and 000 shown as three empty groups.
    EXPECT_THAT(TreeRows(d).join('\n').toStdString(),
                HasSubstr("  pub | " + pub + " | --- --- --- | alice : staff | no"));

    SelectLine(d, RowOf(d, "/no/such/dir|/gone|alice|staff|7a5|n"));
    Click(d, kDelete);
    SelectLine(d, RowOf(d, docs + "|/pub/docs|alice|staff|700|r"));
    Click(d, kDelete);
    // pub stays after docs is deleted because it now has a line of its own and is no longer just a
    // step on the way.
    EXPECT_EQ(TreeRows(d), QStringList({"/ | " + r + " | RWX R-X R-- | alice : staff | yes",
                                        "  pub | " + QString::fromStdString(pub) +
                                            " | --- --- --- | alice : staff | no"}));

    // Update moves the node; Open rebuilds the tree from the other file.
    SelectLine(d, RowOf(d, pub + "|/pub|alice|staff|000|n"));
    SetText(d, kVirtualPath, "/files");
    Click(d, kUpdate);
    EXPECT_THAT(TreeRows(d).join('\n').toStdString(), HasSubstr("  files | " + pub));
    // The two leading spaces tie the match to a node name; the folder path ending in /pub comes
    // after a slash and cannot match.
    EXPECT_THAT(TreeRows(d).join('\n').toStdString(), ::testing::Not(HasSubstr("  pub |")));
    // Maps the root to another folder, so a tree left over from the earlier list would be noticed.
    Write(InFolder("other.vfs"), CrlfLines({pub + "|/|alice|staff|777|r"}));
    prompts.AnswerOpenFile(QString::fromStdString(InFolder("other.vfs").string()));
    Trigger(d, kOpen);
    EXPECT_EQ(TreeRows(d), QStringList({"/ | " + QString::fromStdString(pub) +
                                        " | RWX RWX RWX | alice : staff | yes"}));
}

TEST_F(VfsEditorDlgTest, WelcomeScreenOpensTheEditorInFileModeOnTheFilesItFound) {
    const std::string pub = Folder("pub");
    // The state is not told about this file; the window title checked below shows that the welcome
    // screen found it.
    Write(InFolder("site.vfs"), CrlfLines({root + "|/|default|default|754|r"}));
    CWelcomeDlg welcome(*context);
    welcome.show();
    ModalScript script;
    script.Then("IDD_132", [&](QWidget* d) {
        EXPECT_EQ(
            d->windowTitle().toStdString(),
            "server configuration wizard - virtual file system - " + InFolder("site.vfs").string());
        EXPECT_EQ(MountLines(d), std::vector<std::string>{root + "|/|default|default|754|r"});
        EXPECT_EQ(Text(d, kOwnerUser), "default");  // a line's owner joins the box when shown
        Fill(d, pub, "/pub", "755", false);
        // Looked up by name because the default owner of the loaded line has joined the box, so
        // fixed positions such as 1 for bob can no longer be relied on.
        OwnerBox(d, kOwnerUser)->setCurrentIndex(EntryIndex(d, kOwnerUser, "bob"));
        OwnerBox(d, kOwnerGroup)->setCurrentIndex(EntryIndex(d, kOwnerGroup, "staff"));
        Click(d, kAdd);
        Click(d, kOk);
    });
    EXPECT_TRUE(script.Run([&] { Click(&welcome, WelcomeIds::kEditVfs); }));
    EXPECT_TRUE(prompts.messages.empty());
    // In file mode Ok writes the file as well as the shared list, which is checked next.
    EXPECT_EQ(Read(InFolder("site.vfs")),
              CrlfLines({root + "|/|default|default|754|r", pub + "|/pub|bob|staff|755|n"}));
    EXPECT_EQ(state.vfsLines.size(), 2u);
}

TEST_F(VfsEditorDlgTest, LinesThatAreNotTextInTheLocaleAreKeptByteForByte) {
    // 0xA7 cannot begin a UTF-8 character, so this folder name has no faithful form as UTF-8 text.
    const std::string odd = Folder("\xa7\xda");
    const std::string line = odd + "|/\xa4\xa4|\xff\xfe|grp\x01|755|r";
    // The second line has a virtual path without a leading slash. Typing such a path is refused by
    // Add, but loading it from a file raises no message.
    Write(InFolder("site.vfs"), CrlfLines({line, "/x|relative|default|default|754|n"}));
    state.vfsFilePath = InFolder("site.vfs").string();
    auto dialog = Shown(true);
    // Selecting the line turns its bytes into field text, and Update has to turn that text back
    // into the same bytes.
    SelectLine(dialog.get(), RowOf(dialog.get(), line));
    Click(dialog.get(), kUpdate);  // Update without a change gives the same bytes back
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_NE(RowOf(dialog.get(), line), -1);
    Click(dialog.get(), kOk);
    // Checks the odd line together with its line ending; the second line is left out of the
    // comparison.
    EXPECT_THAT(Read(InFolder("site.vfs")), HasSubstr(line + "\r\n"));
}

TEST_F(VfsEditorDlgTest, AFileThatCannotBeWrittenIsNamedAndTheDialogStaysOpen) {
    // The folder exists while the editor opens, so the trouble begins only after that.
    Folder("site");
    state.vfsFilePath = InFolder("site/site.vfs").string();
    auto dialog = Shown(true);
    // The folder is still empty, as remove() requires. A plain file then takes its name, so a path
    // below it cannot be opened, not even by root.
    std::filesystem::remove(InFolder("site"));
    Write(InFolder("site"), "no longer a folder");
    Fill(dialog.get(), root, "/");
    Click(dialog.get(), kAdd);
    // Drops whatever opening and Add have shown, so that the count of three covers the saving
    // alone.
    prompts.messages.clear();

    // Three ways to write, Ok, Save and Save As, each expected to fail with one message of its
    // own.
    Click(dialog.get(), kOk);
    Trigger(dialog.get(), kSave);
    prompts.AnswerSaveFile(QString::fromStdString(InFolder("site/copy.vfs").string()));
    Trigger(dialog.get(), kSaveAs);
    ASSERT_EQ(prompts.messages.size(), 3u);
    for (const auto& message : prompts.messages) {
        EXPECT_EQ(message.caption, "ERROR");
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        // Compares only the start of the name, which is common to site/site.vfs and site/copy.vfs.
        EXPECT_TRUE(message.text.startsWith("Cannot write \u201C" +
                                            QString::fromStdString(InFolder("site").string())))
            << message.text.toStdString();
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(MountLines(dialog.get()).size(), 1u);
    // A failed Save As must not move the editor to the new name, or a later Save would go to a
    // file that was never written.
    EXPECT_EQ(state.vfsFilePath, InFolder("site/site.vfs").string());
}

TEST_F(VfsEditorDlgTest, MenuCommandsOpenNewSaveAndSaveAs) {
    const std::string pub = Folder("pub");
    Write(InFolder("a.vfs"), CrlfLines({pub + "|/pub|alice|staff|700|n"}));
    auto dialog = Shown();
    QWidget* d = dialog.get();

    // Open: the one users file of the folder is taken without asking.
    prompts.AnswerOpenFile(QString::fromStdString(InFolder("a.vfs").string()));
    Trigger(d, kOpen);
    // The opened list replaces the root line from wizard mode; it is not merged with it, and no
    // root line is added.
    EXPECT_EQ(MountLines(d), std::vector<std::string>{pub + "|/pub|alice|staff|700|n"});
    EXPECT_TRUE(d->windowTitle().endsWith("a.vfs"));

    // New, then Save replaces the file last opened.
    Trigger(d, kNew);
    // Unlike opening in wizard mode, New leaves the list empty, without a line for the server
    // root.
    EXPECT_TRUE(MountLines(d).empty());
    EXPECT_EQ(Text(d, kPhysicalPath), "");
    EXPECT_EQ(Permissions(d), "000");
    Fill(d, root, "/");
    Click(d, kAdd);
    Trigger(d, kSave);
    // No owner was chosen after New, so default fills both places. Save does not ask for a name
    // either: the one save request counted below belongs to Save As.
    EXPECT_EQ(Read(InFolder("a.vfs")), CrlfLines({root + "|/|default|default|754|r"}));

    // Save As: a name typed without an extension gets ".vfs".
    prompts.AnswerSaveFile(QString::fromStdString(InFolder("b").string()));
    Trigger(d, kSaveAs);
    EXPECT_EQ(Read(InFolder("b.vfs")), CrlfLines({root + "|/|default|default|754|r"}));
    // After a successful Save As the state follows the new name, extension included.
    EXPECT_EQ(state.vfsFilePath, InFolder("b.vfs").string());
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].defaultSuffix, "vfs");
    EXPECT_EQ(prompts.saveRequests[0].filter,
              "virtual file system definition file|*.vfs|All files|*.*||");
    // An answer left over would mean that an expected chooser never opened.
    EXPECT_TRUE(prompts.AllAnswersUsed());
}

TEST_F(VfsEditorDlgTest, SaveAfterNewFromWizardModeAsksForTheName) {
    // Its root differs from the one entered below, so an unwanted overwrite would show in the
    // content.
    Write(InFolder("earlier.vfs"), CrlfLines({"/keep|/|default|default|754|r"}));
    state.vfsFilePath = InFolder("earlier.vfs").string();
    // Wizard mode does not load the file named in the state, so the editor has not opened it and
    // Save may not replace it unasked. In the test above, Open came first and Save wrote straight
    // to that file.
    auto dialog = Shown();
    Trigger(dialog.get(), kNew);
    Fill(dialog.get(), root, "/");
    Click(dialog.get(), kAdd);
    prompts.AnswerSaveFile(std::nullopt);
    Trigger(dialog.get(), kSave);
    EXPECT_EQ(Read(InFolder("earlier.vfs")), CrlfLines({"/keep|/|default|default|754|r"}));
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    // The earlier path is still offered as the starting point of the chooser.
    EXPECT_EQ(prompts.saveRequests[0].initialPath.toStdString(), InFolder("earlier.vfs").string());
}

// Another program writes the file while the editor shows it: Save asks, and Reload shows
// their list while Overwrite writes the editor's.
TEST_F(VfsEditorDlgTest, SaveAsksWhenAnotherProgramChangedTheFile) {
    const std::string pub = Folder("pub");
    Write(InFolder("site.vfs"), CrlfLines({root + "|/|default|default|754|r"}));
    state.vfsFilePath = InFolder("site.vfs").string();
    auto dialog = Shown(true);
    QWidget* d = dialog.get();
    const std::string theirs =
        CrlfLines({root + "|/|default|default|754|r", "/x|/theirs|a|b|754|r"});
    // Written after the editor has loaded the file, so the content on disk no longer matches what
    // it read.
    Write(InFolder("site.vfs"), theirs);

    // The number is the position among the buttons checked below: 0 is Overwrite, 1 is Reload and
    // 2 is Cancel.
    prompts.AnswerChoice(1);  // Reload
    Trigger(d, kSave);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].caption, "WARNING");
    EXPECT_TRUE(
        prompts.questions[0].text.contains(QString::fromStdString(InFolder("site.vfs").string())));
    EXPECT_EQ(prompts.questionButtons[0], QStringList({"Overwrite", "Reload", "Cancel"}));
    // Reload only reads: the other program's text stays on disk, and its two lines become the
    // editor's list.
    EXPECT_EQ(Read(InFolder("site.vfs")), theirs);
    EXPECT_EQ(MountLines(d).size(), 2u);

    Fill(d, pub, "/pub");
    Click(d, kAdd);
    // A second change from outside, made after the reload, so Save has to ask again.
    Write(InFolder("site.vfs"), CrlfLines({root + "|/|default|default|754|r"}));
    prompts.AnswerChoice(0);  // Overwrite
    Trigger(d, kSave);
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_THAT(Read(InFolder("site.vfs")), HasSubstr("|/pub|"));
    // The file on disk held only the root line just before the save, so /theirs must come from the
    // list taken over by Reload, as /pub comes from the Add.
    EXPECT_THAT(Read(InFolder("site.vfs")), HasSubstr("/theirs"));
    EXPECT_TRUE(prompts.AllAnswersUsed());
}

TEST_F(VfsEditorDlgTest, EnterIsOkAndEscapeIsCancel) {
    {
        // The block destroys this editor before the next one opens, so the two do not compete for
        // the active window.
        auto dialog = Shown();
        // Focus sits in a text field, so Enter has to pass from there to the default button.
        Control(dialog.get(), kVirtualPath)->setFocus();
        Key(dialog.get(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        // In wizard mode Ok hands the list to the shared state, the place from which opening had
        // removed it.
        EXPECT_EQ(state.vfsLines.Lines(), std::vector<std::string>{root + "|/|alice|guests|755|r"});
    }
    {
        auto dialog = Shown();
        // Opening clears the list that Enter confirmed a moment ago, and Escape does not bring it
        // back.
        EXPECT_TRUE(state.vfsLines.empty());
        Key(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(state.vfsLines.empty());
    }
}

// On a 1024x768 screen the whole editor shows: OK and Cancel, the list and the tree side
// by side with a splitter between them, and every column of the tree, owners included.
TEST_F(VfsEditorDlgTest, FitsA1024By768ScreenWithEveryColumn) { ExpectFitsSmallScreen(*context); }

// When the editor opens, the tree's columns take the width of their contents, within the
// tree: the root line's whole physical path shows.
TEST_F(VfsEditorDlgTest, TreeColumnsTakeTheWidthOfTheirContentsWhenShown) {
    CVfsEditorDlg editor(*context, nullptr);
    editor.resize(1200, 700);  // room for every column
    editor.show();
    // Lets the pending show and layout events run, because the widths are measured on the laid out
    // tree.
    QApplication::processEvents();
    const CVfsEditorDlg* dialog = &editor;
    QTreeView* tree = Tree(dialog);
    // Section 1 of the row is the physical path, counted from 0. value(0) gives an empty string
    // for an empty tree, so the check fails there without reading out of range.
    ASSERT_EQ(TreeRows(dialog).value(0).section(QStringLiteral(" | "), 1, 1),
              QString::fromStdString(root));
    EXPECT_GE(tree->columnWidth(1),
              tree->fontMetrics().horizontalAdvance(QString::fromStdString(root)));
    int total = 0;
    for (int column = 0; column < tree->model()->columnCount(); ++column) {
        // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, hence the
        // cast; the call is virtual and still reaches the tree's own version.
        EXPECT_GE(tree->columnWidth(column),
                  static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column))
            << column;
        total += tree->columnWidth(column);
    }
    // The columns together stay within the visible width, so no sideways scrolling is needed at
    // this size.
    EXPECT_LE(total, tree->viewport()->width());
}

}  // namespace
}  // namespace ftpd::test
