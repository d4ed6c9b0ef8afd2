#include "wizard/vfs/VfsEditorDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "models/LocateDataFile.h"
#include "models/WizardState.h"
#include "texts/Bytes.h"
#include "wizard/app/Artwork.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/NoticeView.h"
#include "wizard/app/PageWidgets.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/ShownBytes.h"
#include "wizard/app/Tooltip.h"
#include "wizard/app/WizardContext.h"
#include "wizard/app/WizardTexts.h"
#include "wizard/vfs/VfsIds.h"
#include "wizard/vfs/VfsListModel.h"
#include "wizard/vfs/VfsTexts.h"
#include "wizard/vfs/TreeColumns.h"
#include "wizard/vfs/VfsTreeItemModel.h"

namespace ftpd {
namespace {

using namespace VfsEditorIds;

// The chooser answers the model asks for, from the wizard's choosers.
class ChooserPrompts final : public FilePrompts {
public:
    // The parent is the dialog itself, so the choosers and the question open on top of the editor.
    explicit ChooserPrompts(QWidget* parent) : parent_(parent) {}

    std::optional<std::string> ChooseFileToOpen(DataFileKind kind,
                                                const std::string& startAt) override {
        const auto chosen = Prompts::OpenFile(parent_, ChoiceOf(kind, FromBytes(startAt)));
        if (!chosen) return std::nullopt;
        return ToBytes(*chosen);
    }

    std::optional<std::string> ChooseFileToSave(DataFileKind kind,
                                                const std::string& startAt) override {
        // An empty name counts as cancelled here, so the model is never handed an empty path to
        // save to.
        const auto chosen = Prompts::SaveFile(parent_, ChoiceOf(kind, FromBytes(startAt)));
        if (!chosen || chosen->isEmpty()) return std::nullopt;
        return ToBytes(*chosen);
    }

    ChangedFileAnswer AskFileChanged(const std::string& path) override {
        const QStringList buttons = {VfsTr::tr("Overwrite"), VfsTr::tr("Reload"),
                                     VfsTr::tr("Cancel", "question")};
        // The answer is a position in the buttons list, so the comparisons below depend on its
        // order: 0 is Overwrite, 1 is Reload.
        const int chosen = Prompts::Choose(
            parent_, WarningCaption(),
            VfsTr::tr("“%1” has been changed by another program since it was opened. Overwrite "
                      "it with this list, reload it (the changes made here are lost), or cancel?")
                .arg(FromBytes(path)),
            buttons);
        if (chosen == 0) return ChangedFileAnswer::Overwrite;
        if (chosen == 1) return ChangedFileAnswer::Reload;
        // Any other answer ends here, so nothing is overwritten or reloaded unless one of those
        // two buttons was picked.
        return ChangedFileAnswer::Cancel;
    }

private:
    QWidget* parent_;
};

// Maps a row of the permission grid to its part of the permissions. It returns a reference so that
// readControls() can assign through it. Indexes above 1 all give the other groups, so callers must
// stay within 0 to 2.
Permission& PermissionOf(Permissions& permissions, std::size_t userClass) {
    return userClass == 0   ? permissions.owner
           : userClass == 1 ? permissions.group
                            : permissions.other;
}

// Maps a column of the grid to its flag: 0 read, 1 write, anything else remove. The box labelled X
// is therefore the remove flag. Together with PermissionOf, row 1 and column 2 reach
// permissions.group.remove.
bool& FlagOf(Permission& permission, std::size_t flag) {
    return flag == 0 ? permission.read : flag == 1 ? permission.write : permission.remove;
}

}  // namespace

CVfsEditorDlg::CVfsEditorDlg(WizardContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(DialogName(kDialog));
    setWindowIcon(Artwork::ProgramIcon());
    setWindowTitle(VfsTr::tr("server configuration wizard - virtual file system"));
    setSizeGripEnabled(true);
    // The choosers must exist before the model, which is given a reference to them. The class also
    // declares prompts_ before model_, so they are destroyed after it.
    prompts_ = std::make_unique<ChooserPrompts>(this);
    std::filesystem::path folder =
        context_.currentDirectory ? context_.currentDirectory() : CurrentDirectory();
    model_ = std::make_unique<VfsEditorModel>(context_.state, std::move(folder), *prompts_);

    // The item models are made from the lists and tree of model_, so they come after it, and
    // before buildControls(), which hands them to the views. As children of the dialog they are
    // deleted only after model_ is gone.
    mountModel_ = new VfsListModel(model_->mountList(), this);
    ownerUsersModel_ = new VfsListModel(model_->ownerUsers(), this);
    ownerGroupsModel_ = new VfsListModel(model_->ownerGroups(), this);
    treeModel_ = new VfsTreeItemModel(model_->tree(), this);
    // Set before any command can run, so that the changes made by Opening() already reach the
    // views.
    model_->SetMountListObserver(mountModel_->observer());
    model_->SetOwnerUsersObserver(ownerUsersModel_->observer());
    model_->SetOwnerGroupsObserver(ownerGroupsModel_->observer());
    model_->SetTreeObserver(treeModel_->observer());

    // The order matters: the tooltips need finished controls, and the signals are connected last
    // so that index changes during construction are not passed on as the user's choices.
    buildControls();
    attachTooltips();
    connectCommands();
    // Never larger than the screen it opens on (a 1024x768 one leaves room for the
    // title bar and a panel): the splitter and the tree's scroll bars take what is missing.
    if (const QScreen* display = screen()) {
        // Leaves 16 pixels of width and 48 of height free. With 1024x768 available the room is
        // 1008x720, so a hint 900 wide is raised to 1000 and still fits.
        const QSize room = display->availableGeometry().size() - QSize(16, 48);
        // Wide enough for every column of the tree where the screen allows.
        const QSize wanted(std::max(sizeHint().width(), 1000), sizeHint().height());
        // The minimum size hint is applied last and so wins over the room: the dialog does not
        // open smaller than its layout can bear.
        resize(wanted.boundedTo(room).expandedTo(minimumSizeHint()));
    }
}

CVfsEditorDlg::~CVfsEditorDlg() {
    // QDialog's destructor still hides and paints the children after model_ is gone, so the
    // views that read it go first.
    model_->SetMountListObserver(nullptr);
    // The observers are detached while both sides are still alive, before any view is deleted.
    model_->SetOwnerUsersObserver(nullptr);
    model_->SetOwnerGroupsObserver(nullptr);
    model_->SetTreeObserver(nullptr);
    // Deleting a child widget also takes it out of its parent, so Qt does not delete it a second
    // time. Its connections end with it, including the one that expands the tree after a reset.
    delete tree_;
    delete mountList_;
    delete ownerUser_;
    delete ownerGroup_;
}

// Opening() runs at the first show, so the mode has to be known to the model by then.
void CVfsEditorDlg::setFileMode(bool on) { model_->SetFileMode(on); }

void CVfsEditorDlg::buildControls() {
    QMenuBar* menuBar = buildFileMenu();
    QList<QWidget*> order;  // reading order, which the tab order follows
    QGroupBox* settings = buildMountPointsGroup(order);
    QGroupBox* treeGroup = buildTreeGroup();

    // The list and the tree share the width as the user drags the splitter between them.
    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setObjectName(QStringLiteral("VfsSplitter"));
    body->setChildrenCollapsible(false);
    body->addWidget(settings);
    body->addWidget(treeGroup);
    body->setStretchFactor(0, 3);
    body->setStretchFactor(1, 4);

    QHBoxLayout* buttons = buildButtons(order);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);

    // The list and its buttons, the fields top to bottom, OK, Cancel, then the tree.
    order << tree_;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

QMenuBar* CVfsEditorDlg::buildFileMenu() {
    auto* menuBar = new QMenuBar(this);
    QMenu* fileMenu = menuBar->addMenu(VfsTr::tr("File (&F)"));
    fileMenu->setObjectName(QStringLiteral("FileMenu"));
    const auto addCommand = [&](int id, const QString& text, QKeySequence::StandardKey key,
                                void (CVfsEditorDlg::*slot)()) {
        QAction* action = fileMenu->addAction(text);
        action->setObjectName(ControlName(id));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
    };
    addCommand(kOpen, VfsTr::tr("Open (&O)"), QKeySequence::Open, &CVfsEditorDlg::openFile);
    addCommand(kNew, VfsTr::tr("New (&N)"), QKeySequence::New, &CVfsEditorDlg::newFile);
    addCommand(kSave, VfsTr::tr("Save (&S)"), QKeySequence::Save, &CVfsEditorDlg::saveFile);
    addCommand(kSaveAs, VfsTr::tr("Save as ..(&A)"), QKeySequence::SaveAs,
               &CVfsEditorDlg::saveFileAs);
    return menuBar;
}

// The mount points: list, buttons and the fields of one line.
QGroupBox* CVfsEditorDlg::buildMountPointsGroup(QList<QWidget*>& order) {
    auto* settings =
        new QGroupBox(VfsTr::tr("physical and virtual directories mount points settings"), this);
    settings->setObjectName(QStringLiteral("MountPointsGroup"));
    mountList_ = new QListView(settings);
    SetControlId(mountList_, kMountList, settings->title());
    mountList_->setModel(mountModel_);
    mountList_->setUniformItemSizes(true);
    mountList_->setSelectionMode(QAbstractItemView::SingleSelection);
    mountList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mountList_->setMinimumHeight(140);
    mountList_->setMinimumWidth(200);
    auto* add = MakeButton(settings, kAdd, VfsTr::tr("Add"));
    auto* remove = MakeButton(settings, kDelete, VfsTr::tr("Delete"));
    auto* update = MakeButton(settings, kUpdate, VfsTr::tr("Update"));
    connect(add, &QPushButton::clicked, this,
            [this] { run([this] { return model_->Add(readControls()); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { run([this] { return model_->Delete(readControls()); }); });
    connect(update, &QPushButton::clicked, this,
            [this] { run([this] { return model_->Update(readControls()); }); });
    auto* listButtons = new QVBoxLayout;
    for (auto* button : {add, remove, update}) listButtons->addWidget(button);
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(mountList_, 1);
    listRow->addLayout(listButtons);

    auto* physicalLabel = MakeLabel(settings, VfsTr::tr("physical path of mount point :"));
    physicalPath_ = MakeEdit(settings, kPhysicalPath, physicalLabel);
    auto* browse = MakeButton(settings, kBrowse, VfsTr::tr("..."));
    browse->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The chooser keeps its English title; the button's name is read out in the UI language.
    browse->setAccessibleName(VfsTr::tr("Browse for the physical path"));
    connect(browse, &QPushButton::clicked, this, &CVfsEditorDlg::chooseFolder);
    auto* physicalRow = new QHBoxLayout;
    physicalRow->addWidget(physicalPath_, 1);
    physicalRow->addWidget(browse);

    auto* virtualLabel = MakeLabel(settings, VfsTr::tr("virtual path of mount point :"));
    virtualPath_ = MakeEdit(settings, kVirtualPath, virtualLabel);
    QHBoxLayout* ownerRow = buildOwnerRow(settings);
    QGridLayout* permissionGrid = buildPermissionGrid(settings);
    inherit_ =
        MakeCheckBox(settings, kInherit, VfsTr::tr("child directories inherit parent permissions"));

    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->addLayout(listRow, 1);
    settingsLayout->addWidget(physicalLabel);
    settingsLayout->addLayout(physicalRow);
    settingsLayout->addWidget(virtualLabel);
    settingsLayout->addWidget(virtualPath_);
    settingsLayout->addLayout(ownerRow);
    settingsLayout->addLayout(permissionGrid);
    settingsLayout->addWidget(inherit_);

    order << mountList_ << add << remove << update << physicalPath_ << browse << virtualPath_
          << ownerUser_ << ownerGroup_;
    for (const auto& row : permissionBoxes_) {
        for (QCheckBox* box : row) order.append(box);
    }
    order << inherit_;
    return settings;
}

// The owner user and group boxes side by side, each under its label.
QHBoxLayout* CVfsEditorDlg::buildOwnerRow(QGroupBox* settings) {
    const auto ownerBox = [&](int id, VfsListModel* entries, const QString& labelText,
                              QVBoxLayout* column) {
        auto* label = MakeLabel(settings, labelText);
        auto* box = new QComboBox(settings);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setModel(entries);
        box->setMinimumContentsLength(12);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        SetControlId(box, id);
        LabelControl(label, box);
        column->addWidget(label);
        column->addWidget(box);
        return box;
    };
    auto* userColumn = new QVBoxLayout;
    auto* groupColumn = new QVBoxLayout;
    ownerUser_ = ownerBox(kOwnerUser, ownerUsersModel_, FieldName(Field::OwnerUser), userColumn);
    ownerGroup_ =
        ownerBox(kOwnerGroup, ownerGroupsModel_, FieldName(Field::OwnerGroup), groupColumn);
    auto* ownerRow = new QHBoxLayout;
    ownerRow->addLayout(userColumn, 1);
    ownerRow->addLayout(groupColumn, 1);
    return ownerRow;
}

// A row per class of users (owner, same group, other groups): its label, then R, W and X.
QGridLayout* CVfsEditorDlg::buildPermissionGrid(QGroupBox* settings) {
    auto* permissionGrid = new QGridLayout;
    const std::array<QString, 3> classNames = {VfsTr::tr("owner"), VfsTr::tr("same group users"),
                                               VfsTr::tr("other group users")};
    const std::array<QString, 3> flagNames = {VfsTr::tr("R"), VfsTr::tr("W"), VfsTr::tr("X")};
    for (std::size_t userClass = 0; userClass < 3; ++userClass) {
        auto* label = MakeLabel(settings, classNames[userClass], kClassLabels[userClass]);
        const int row = static_cast<int>(userClass);
        permissionGrid->addWidget(label, row, 0);
        for (std::size_t flag = 0; flag < 3; ++flag) {
            auto* box = MakeCheckBox(settings, kPermissions[userClass][flag], flagNames[flag]);
            box->setAccessibleName(classNames[userClass] + QLatin1Char(' ') + flagNames[flag]);
            permissionBoxes_[userClass][flag] = box;
            permissionGrid->addWidget(box, row, static_cast<int>(flag) + 1);
        }
    }
    permissionGrid->setColumnStretch(4, 1);
    return permissionGrid;
}

// Beside the mount points, the tree the clients will see.
QGroupBox* CVfsEditorDlg::buildTreeGroup() {
    auto* treeGroup = new QGroupBox(VfsTr::tr("the virtual file system as clients see it"), this);
    treeGroup->setObjectName(QStringLiteral("VfsTreeGroup"));
    tree_ = new QTreeView(treeGroup);
    tree_->setObjectName(QStringLiteral("VfsTree"));
    tree_->setAccessibleName(treeGroup->title());
    tree_->setModel(treeModel_);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Narrow enough that the editor fits a 1024x768 screen; the columns shrink with it
    // and the tree scrolls sideways rather than pushing the buttons off the screen.
    tree_->setMinimumWidth(260);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setMinimumSectionSize(24);
    // The columns take their widths from their contents when the editor is first shown.
    connect(treeModel_, &QAbstractItemModel::modelReset, tree_,
            [this] { tree_->expandToDepth(0); });
    connect(treeModel_, &VfsTreeItemModel::subtreeChanged, tree_->viewport(),
            qOverload<>(&QWidget::update));
    auto* treeLayout = new QVBoxLayout(treeGroup);
    treeLayout->addWidget(tree_);
    return treeGroup;
}

// OK and Cancel at the right.
QHBoxLayout* CVfsEditorDlg::buildButtons(QList<QWidget*>& order) {
    auto* ok = MakeButton(this, kOk, VfsTr::tr("Ok"));
    ok->setDefault(true);
    auto* cancel = MakeButton(this, kCancel, VfsTr::tr("Cancel", "editor"));
    connect(ok, &QPushButton::clicked, this,
            [this] { run([this] { return model_->Ok(readControls()); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    order << ok << cancel;
    return buttons;
}

void CVfsEditorDlg::attachTooltips() {
    // buildControls() keeps no pointers to the row labels, so they are looked up by id.
    for (const int id : kClassLabels) {
        AttachTooltip(FindControl(this, id),
                      VfsTr::tr("the below 3 check boxes are the permissions of the owner of this "
                                "virtual directory"));
    }
    // Same order as the columns of permissionBoxes_: read, write, remove.
    const std::array<QString, 3> flagTips = {
        VfsTr::tr("allows downloading files and reading directory lists from this directory"),
        VfsTr::tr("allows uploading files and making directories under this directory"),
        VfsTr::tr("allows deleting , renaming and overwriting files under this directory"),
    };
    for (const auto& row : permissionBoxes_) {
        for (std::size_t flag = 0; flag < 3; ++flag) AttachTooltip(row[flag], flagTips[flag]);
    }
    AttachTooltip(inherit_, VfsTr::tr("if checked , the child paths under this path will inherit "
                                      "the permissions of this directory"));
}

void CVfsEditorDlg::connectCommands() {
    // The selection model was created when the list got its model. Giving the list another model
    // would replace it, and this connection would have to be made again.
    connect(mountList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CVfsEditorDlg::mountSelectionChanged);
    // The index is -1 when no entry is current. It goes to the model directly, without run(), so
    // the other controls are not refilled.
    connect(ownerUser_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!busy_) model_->SelectOwnerUser(index);
    });
    connect(ownerGroup_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!busy_) model_->SelectOwnerGroup(index);
    });
    // Picking an entry from the list changes the text as well, so ownerTextChanged() also runs
    // then and looks the same name up.
    connect(ownerUser_, &QComboBox::editTextChanged, this, [this] { ownerTextChanged(true); });
    connect(ownerGroup_, &QComboBox::editTextChanged, this, [this] { ownerTextChanged(false); });
}

// Fills the controls before the first show, so the dialog does not appear empty, and fits the
// columns after it. Hiding and showing again does neither, so the user's column widths are kept.
void CVfsEditorDlg::setVisible(bool visible) {
    if (visible && !opened_) {
        opened_ = true;  // Opening: once, when the dialog is first shown
        run([this] { return model_->Opening(); });
    }
    // A flag of its own is needed because opened_ is already true by now.
    const bool first = visible && !columnsFitted_;
    QDialog::setVisible(visible);
    // Example of the fit: widths 300, 200, 80, 60, 60 in a room of 600 are 100 too wide. With
    // headers of 100, 100, 60, 60, 60 the columns can spare 200, 100, 20, 0, 0, together 320. They
    // give 63, 32 and the remaining 5, which leaves 237, 168, 75, 60, 60, exactly 600.
    if (first) {
        // Only now do the tree's rows and width exist.
        columnsFitted_ = true;
        // Every column gives in proportion when the tree is too narrow; room left over
        // goes to the physical paths, the longest texts.
        FitColumnsToContent(*tree_,
                            {VfsTreeItemModel::PhysicalColumn, VfsTreeItemModel::NameColumn,
                             VfsTreeItemModel::OwnersColumn, VfsTreeItemModel::PermissionsColumn,
                             VfsTreeItemModel::InheritColumn});
    }
}

// The model gets the fields as they stand on the screen, including what was typed but not yet
// added to the list. While the command runs it can call back into prompts_ for a file name.
void CVfsEditorDlg::openFile() {
    run([this] { return model_->Open(readControls()); });
}

void CVfsEditorDlg::newFile() {
    // Starting a new list needs nothing from the controls, so they are not read here.
    run([this] { return model_->New(); });
}

void CVfsEditorDlg::saveFile() {
    run([this] { return model_->Save(readControls()); });
}

void CVfsEditorDlg::saveFileAs() {
    run([this] { return model_->SaveAs(readControls()); });
}

// Only changes the text of the field; the model learns of it from readControls() at the next
// command. If no folder is chosen, the field keeps its text.
void CVfsEditorDlg::chooseFolder() {
    const auto folder =
        Prompts::Folder(this, QStringLiteral("Browse for local dir"), physicalPath_->text());
    if (folder) physicalPath_->setText(*folder);
}

// Collects the controls into a fresh VfsFields and changes nothing in the model. The box in row 1,
// column 2, for example, is written to permissions.group.remove.
VfsFields CVfsEditorDlg::readControls() const {
    VfsFields fields;
    fields.physicalPath = TakeBytes(physicalPath_);
    fields.virtualPath = TakeBytes(virtualPath_);
    for (std::size_t userClass = 0; userClass < 3; ++userClass) {
        for (std::size_t flag = 0; flag < 3; ++flag) {
            FlagOf(PermissionOf(fields.permissions, userClass), flag) =
                permissionBoxes_[userClass][flag]->isChecked();
        }
    }
    fields.inherit = inherit_->isChecked();
    fields.ownerUser = ComboBytes(ownerUser_);
    fields.ownerGroup = ComboBytes(ownerGroup_);
    return fields;
}

// The common path of the commands. The notices come before showModel(), so the user reads them
// while the controls still show what was entered. The old value of busy_ is put back rather than
// false, so a run() inside another one leaves the outer guard on. Closing comes last, once the
// controls and the flag are settled.
void CVfsEditorDlg::run(const std::function<VfsOutcome()>& command) {
    const bool wasBusy = busy_;
    busy_ = true;
    const VfsOutcome outcome = command();
    showNotices(outcome);
    showModel();
    busy_ = wasBusy;
    if (outcome.accepted) accept();
}

void CVfsEditorDlg::showNotices(const VfsOutcome& outcome) {
    ShowNotices(this, outcome.notices, VfsNoticeIcon);
}

// Every value of the model into the controls, all at once.
void CVfsEditorDlg::showModel() {
    const bool wasBusy = busy_;
    busy_ = true;
    const VfsFields& fields = model_->fields();
    ShowBytes(physicalPath_, fields.physicalPath);
    ShowBytes(virtualPath_, fields.virtualPath);
    for (std::size_t userClass = 0; userClass < 3; ++userClass) {
        Permissions permissions = fields.permissions;
        for (std::size_t flag = 0; flag < 3; ++flag) {
            permissionBoxes_[userClass][flag]->setChecked(
                FlagOf(PermissionOf(permissions, userClass), flag));
        }
    }
    inherit_->setChecked(fields.inherit);
    ownerUser_->setCurrentIndex(static_cast<int>(model_->ownerUsers().selected()));
    ShowBytes(ownerUser_->lineEdit(), fields.ownerUser);
    ownerGroup_->setCurrentIndex(static_cast<int>(model_->ownerGroups().selected()));
    ShowBytes(ownerGroup_->lineEdit(), fields.ownerGroup);

    const long selected = model_->mountList().selected();
    QItemSelectionModel* selection = mountList_->selectionModel();
    if (selected >= 0) {
        const QModelIndex index = mountModel_->index(static_cast<int>(selected));
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        mountList_->scrollTo(index);
        const QModelIndex node = treeModel_->indexOf(
            ParseMountLineView(*model_->mountList().SelectedEntry()).virtualPath);
        if (node.isValid()) {
            tree_->setCurrentIndex(node);
            tree_->scrollTo(node);
        }
    } else {
        selection->clearSelection();
        selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }

    QString title = VfsTr::tr("server configuration wizard - virtual file system");
    const std::string path = model_->TitlePath();
    if (!path.empty()) title += QStringLiteral(" - ") + FromBytes(path);
    setWindowTitle(title);
    busy_ = wasBusy;
}

void CVfsEditorDlg::mountSelectionChanged() {
    // showModel() selects rows too. Without this check that would run another command from inside
    // the current one.
    if (busy_) return;
    const QModelIndexList rows = mountList_->selectionModel()->selectedRows();
    // An emptied selection is passed on as -1. After SelectLine(), run() writes the model's fields
    // over whatever the controls held.
    const long row = rows.isEmpty() ? -1 : rows.constFirst().row();
    run([this, row] { return model_->SelectLine(row); });
}

// A typed name picks the entry it names, or none: a name that is no entry is not used.
void CVfsEditorDlg::ownerTextChanged(bool user) {
    // Ignores the text that showModel() writes into the boxes. Typed text is handled without
    // run(), so the box is not rewritten under the user's cursor at every key.
    if (busy_) return;
    QComboBox* box = user ? ownerUser_ : ownerGroup_;
    const SortedList& entries = user ? model_->ownerUsers() : model_->ownerGroups();
    // Looked up again at each change, so a half typed name does not keep the entry that was picked
    // before it.
    const long index = entries.Find(ComboBytes(box));
    if (user) {
        model_->SelectOwnerUser(index);
    } else {
        model_->SelectOwnerGroup(index);
    }
}

}  // namespace ftpd
