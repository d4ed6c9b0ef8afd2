/*
 * Edits the mount points of a virtual file system beside a tree of the result. VfsEditorModel
 * holds the data and decides; the widgets only show it. A button or menu command goes through Run,
 * which calls the model, usually with the contents of the controls, shows the notices that come
 * back and refills the controls from the model. busy_ is set meanwhile, so that signals from the
 * refilled controls are not taken for user input. Picking or typing an owner goes straight to the
 * model, without a refill.
 */
#include "wizard/vfs/CVfsEditorDlg.h"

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
#include "wizard/app/Prompts.h"
#include "wizard/app/Tooltip.h"
#include "wizard/app/WizardContext.h"
#include "wizard/app/WizardTexts.h"
#include "wizard/vfs/VfsListModel.h"
#include "wizard/vfs/VfsTexts.h"
#include "wizard/vfs/VfsTreeItemModel.h"

namespace ftpd {
namespace {

constexpr int kDialogId = 132;
// Indexed by user class, then flag, in the order PermissionOf and FlagOf use: read, write, remove.
// So [1][2] is 1019, the remove box of the same group. permissionBoxes_ has the same layout.
constexpr std::array<std::array<int, 3>, 3> kPermissionIds = {{
    {1001, 1005, 1008},  // owner
    {1017, 1018, 1019},  // same group
    {1020, 1021, 1022},  // other groups
}};
constexpr std::array<int, 3> kClassLabelIds = {1035, 1036, 1037};

// The chooser answers the model asks for, from the wizard's choosers.
class ChooserPrompts final : public VfsEditorPrompts {
public:
    // The state is held by reference, so each question starts from the file paths as they are at
    // that moment. The state must outlive this object.
    ChooserPrompts(QWidget* parent, const WizardState& state) : parent_(parent), state_(state) {}

    // Keeps two results apart for the model: no value when the chooser gave no answer, and an
    // empty string when it answered with an empty name. A kind other than Vfs is treated as the
    // users file.
    std::optional<std::string> ChooseFileToOpen(FileKind kind) override {
        const bool vfs = kind == FileKind::Vfs;
        FileChoice choice;
        choice.filter = FilterText(vfs ? DataFileKind::Vfs : DataFileKind::Users);
        choice.defaultSuffix = vfs ? QStringLiteral("vfs") : QStringLiteral("user");
        choice.initialPath = FromBytes(vfs ? state_.vfsFilePath : state_.userFilePath);
        const auto chosen = Prompts::OpenFile(parent_, choice);
        if (!chosen) return std::nullopt;
        // Returned before the extension is added, so that an empty answer stays empty.
        if (chosen->isEmpty()) return std::string();
        return WithDefaultExtension(ToBytes(*chosen), vfs ? "vfs" : "user");
    }

    std::optional<std::string> ChooseFileToSave(const std::string& proposed) override {
        FileChoice choice;
        choice.filter = FilterText(DataFileKind::Vfs);
        choice.defaultSuffix = QStringLiteral("vfs");
        choice.initialPath = FromBytes(proposed);
        const auto chosen = Prompts::SaveFile(parent_, choice);
        // Unlike when opening, an empty name counts as no answer here, since there would be no
        // file to write to.
        if (!chosen || chosen->isEmpty()) return std::nullopt;
        return WithDefaultExtension(ToBytes(*chosen), "vfs");
    }

    ChangedFileAnswer AskFileChanged(const std::string& path) override {
        // The second argument of tr() keeps this Cancel apart from the editor's Cancel button, so
        // the two can be translated differently.
        const QStringList buttons = {VfsTr::tr("Overwrite"), VfsTr::tr("Reload"),
                                     VfsTr::tr("Cancel", "question")};
        const int chosen = Prompts::Choose(
            parent_, WarningCaption(),
            VfsTr::tr("“%1” has been changed by another program since it was opened. Overwrite "
                      "it with this list, reload it (the changes made here are lost), or cancel?")
                .arg(FromBytes(path)),
            buttons);
        // The numbers are positions in buttons, so the list and these tests have to change
        // together. Any other value counts as Cancel, so an unexpected result neither overwrites
        // nor reloads.
        if (chosen == 0) return ChangedFileAnswer::Overwrite;
        if (chosen == 1) return ChangedFileAnswer::Reload;
        return ChangedFileAnswer::Cancel;
    }

private:
    QWidget* parent_;
    const WizardState& state_;
};

// The text of a box as bytes: the bytes it was filled with while the text is unchanged, so
// a path or name that is not valid text in the locale survives being shown.
std::string Keep(const QString& text, const std::string& shownBytes) {
    // Decoded text is compared with decoded text, so an edit that is typed and then taken back
    // also returns the original bytes.
    return text == FromBytes(shownBytes) ? shownBytes : ToBytes(text);
}

// Returns a reference into the caller's struct, so ReadControls can write through it and ShowModel
// can read through it. An index above 1 gives the permissions of the other groups.
Permission& PermissionOf(Permissions& permissions, std::size_t userClass) {
    return userClass == 0   ? permissions.owner
           : userClass == 1 ? permissions.group
                            : permissions.other;
}

// Flag 2 is remove, the box labelled X; an index above 1 ends there too.
bool& FlagOf(Permission& permission, std::size_t flag) {
    return flag == 0 ? permission.read : flag == 1 ? permission.write : permission.remove;
}

// The name passed with the id is the text without its '&' shortcut marks; the button keeps them.
// Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then take
// Enter from OK.
QPushButton* Button(int id, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    QString name = text;
    SetControlId(button, id, name.remove(QLatin1Char('&')));
    button->setAutoDefault(false);
    return button;
}

// By default QLabel guesses the format and would render text that looks like markup; plain text is
// shown as written.
QLabel* Label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// The order matters: the editor model keeps a reference to the prompts, the Qt models wrap its
// lists, and the views in BuildControls need the Qt models. Tooltips and connections come last
// because they use the finished controls. No data is loaded here; that waits for the first
// setVisible(true).
CVfsEditorDlg::CVfsEditorDlg(WizardContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(DialogName(kDialogId));
    setWindowIcon(Artwork::ProgramIcon());
    setWindowTitle(VfsTr::tr("server configuration wizard - virtual file system"));
    setSizeGripEnabled(true);
    prompts_ = std::make_unique<ChooserPrompts>(this, context_.state);
    // A directory function supplied by the context takes precedence over the process's own lookup.
    std::filesystem::path folder =
        context_.currentDirectory ? context_.currentDirectory() : CurrentDirectory();
    model_ = std::make_unique<VfsEditorModel>(context_.state, std::move(folder), *prompts_);

    mountModel_ = new VfsListModel(model_->mountList(), this);
    ownerUsersModel_ = new VfsListModel(model_->ownerUsers(), this);
    ownerGroupsModel_ = new VfsListModel(model_->ownerGroups(), this);
    treeModel_ = new VfsTreeItemModel(model_->tree(), this);
    model_->SetMountListObserver(mountModel_->observer());
    model_->SetOwnerUsersObserver(ownerUsersModel_->observer());
    model_->SetOwnerGroupsObserver(ownerGroupsModel_->observer());
    model_->SetTreeObserver(treeModel_->observer());

    BuildControls();
    AttachTooltips();
    ConnectCommands();
    // Never larger than the screen it opens on (a 1024x768 one leaves room for the
    // title bar and a panel): the splitter and the tree's scroll bars take what is missing.
    if (const QScreen* display = screen()) {
        // On a 1024x768 screen with nothing reserved, room is 1008x720, so a dialog whose hint is
        // narrower than 1000 opens 1000 wide. The minimum size is applied last and wins if it is
        // larger than room.
        const QSize room = display->availableGeometry().size() - QSize(16, 48);
        // Wide enough for every column of the tree where the screen allows.
        const QSize wanted(std::max(sizeHint().width(), 1000), sizeHint().height());
        resize(wanted.boundedTo(room).expandedTo(minimumSizeHint()));
    }
}

CVfsEditorDlg::~CVfsEditorDlg() {
    // QDialog's destructor still hides and paints the children after model_ is gone, so the
    // views that read it go first.
    model_->SetMountListObserver(nullptr);
    // The Qt models are children of the dialog and outlive model_, which is a member. Once
    // detached, model_ holds no observer of theirs while it is being destroyed.
    model_->SetOwnerUsersObserver(nullptr);
    model_->SetOwnerGroupsObserver(nullptr);
    model_->SetTreeObserver(nullptr);
    // Deleting a child widget also takes it off its parent's list, so QDialog's destructor does
    // not delete it a second time.
    delete tree_;
    delete mountList_;
    delete ownerUser_;
    delete ownerGroup_;
}

void CVfsEditorDlg::setFileMode(bool on) { model_->SetFileMode(on); }

void CVfsEditorDlg::BuildControls() {
    auto* menuBar = new QMenuBar(this);
    QMenu* fileMenu = menuBar->addMenu(VfsTr::tr("File (&F)"));
    fileMenu->setObjectName(QStringLiteral("FileMenu"));
    // Each action belongs to the menu and calls its slot directly. The shortcut is the platform's
    // own for that standard key, so it can differ between systems, and a system without one leaves
    // the action reachable by menu only.
    const auto addCommand = [&](int id, const QString& text, QKeySequence::StandardKey key,
                                void (CVfsEditorDlg::*slot)()) {
        QAction* action = fileMenu->addAction(text);
        action->setObjectName(ControlName(id));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
    };
    addCommand(32771, VfsTr::tr("Open (&O)"), QKeySequence::Open, &CVfsEditorDlg::openFile);
    addCommand(32774, VfsTr::tr("New (&N)"), QKeySequence::New, &CVfsEditorDlg::newFile);
    addCommand(32773, VfsTr::tr("Save (&S)"), QKeySequence::Save, &CVfsEditorDlg::saveFile);
    addCommand(32772, VfsTr::tr("Save as ..(&A)"), QKeySequence::SaveAs,
               &CVfsEditorDlg::saveFileAs);

    // The mount points: list, buttons and the fields of one line.
    auto* settings =
        new QGroupBox(VfsTr::tr("physical and virtual directories mount points settings"), this);
    settings->setObjectName(QStringLiteral("MountPointsGroup"));
    mountList_ = new QListView(settings);
    SetControlId(mountList_, 1015, settings->title());
    mountList_->setModel(mountModel_);
    mountList_->setUniformItemSizes(true);
    mountList_->setSelectionMode(QAbstractItemView::SingleSelection);
    mountList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mountList_->setMinimumHeight(140);
    mountList_->setMinimumWidth(200);
    auto* add = Button(1013, VfsTr::tr("Add"), settings);
    auto* remove = Button(1014, VfsTr::tr("Delete"), settings);
    auto* update = Button(1016, VfsTr::tr("Update"), settings);
    // The inner lambda reads the controls when Run calls it, so the model gets what is in them at
    // the click. Only the fields are passed; the model already knows the selected line from
    // MountSelectionChanged.
    connect(add, &QPushButton::clicked, this,
            [this] { Run([this] { return model_->Add(ReadControls()); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { Run([this] { return model_->Delete(ReadControls()); }); });
    connect(update, &QPushButton::clicked, this,
            [this] { Run([this] { return model_->Update(ReadControls()); }); });
    auto* listButtons = new QVBoxLayout;
    for (auto* button : {add, remove, update}) listButtons->addWidget(button);
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(mountList_, 1);
    listRow->addLayout(listButtons);

    auto* physicalLabel = Label(VfsTr::tr("physical path of mount point :"), settings);
    physicalPath_ = new QLineEdit(settings);
    SetControlId(physicalPath_, 1003);
    LabelControl(physicalLabel, physicalPath_);
    auto* browse = Button(1007, VfsTr::tr("..."), settings);
    browse->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The visible text is only dots, which tells a screen reader nothing.
    browse->setAccessibleName(QStringLiteral("Browse for local dir"));
    connect(browse, &QPushButton::clicked, this, &CVfsEditorDlg::ChooseFolder);
    auto* physicalRow = new QHBoxLayout;
    physicalRow->addWidget(physicalPath_, 1);
    physicalRow->addWidget(browse);

    auto* virtualLabel = Label(VfsTr::tr("virtual path of mount point :"), settings);
    virtualPath_ = new QLineEdit(settings);
    SetControlId(virtualPath_, 1004);
    LabelControl(virtualLabel, virtualPath_);

    // Builds a label and an editable box and adds both to the given column. NoInsert stops Enter
    // from adding typed text to the entries, which belong to the editor model. The width follows a
    // minimum of 12 characters, not the longest name, so one long name cannot widen the dialog.
    const auto ownerBox = [&](int id, VfsListModel* entries, const QString& labelText,
                              QVBoxLayout* column) {
        auto* label = Label(labelText, settings);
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
    ownerUser_ = ownerBox(1031, ownerUsersModel_, FieldName(Field::OwnerUser), userColumn);
    ownerGroup_ = ownerBox(1032, ownerGroupsModel_, FieldName(Field::OwnerGroup), groupColumn);
    auto* ownerRow = new QHBoxLayout;
    ownerRow->addLayout(userColumn, 1);
    ownerRow->addLayout(groupColumn, 1);

    auto* permissionGrid = new QGridLayout;
    const std::array<QString, 3> classNames = {VfsTr::tr("owner"), VfsTr::tr("same group users"),
                                               VfsTr::tr("other group users")};
    const std::array<QString, 3> flagNames = {VfsTr::tr("R"), VfsTr::tr("W"), VfsTr::tr("X")};
    // Grid column 0 holds the class label, so flag 0 goes into column 1 and flag 2 into column 3.
    // Since R, W and X each occur three times, the name given with the id includes the class, as
    // in "owner R".
    for (std::size_t userClass = 0; userClass < 3; ++userClass) {
        auto* label = Label(classNames[userClass], settings);
        SetControlId(label, kClassLabelIds[userClass]);
        const int row = static_cast<int>(userClass);
        permissionGrid->addWidget(label, row, 0);
        for (std::size_t flag = 0; flag < 3; ++flag) {
            auto* box = new QCheckBox(flagNames[flag], settings);
            SetControlId(box, kPermissionIds[userClass][flag],
                         classNames[userClass] + QLatin1Char(' ') + flagNames[flag]);
            permissionBoxes_[userClass][flag] = box;
            permissionGrid->addWidget(box, row, static_cast<int>(flag) + 1);
        }
    }
    // Column 4 is empty and takes the spare width, which keeps the boxes next to their labels.
    permissionGrid->setColumnStretch(4, 1);
    inherit_ = new QCheckBox(VfsTr::tr("child directories inherit parent permissions"), settings);
    SetControlId(inherit_, 1011, inherit_->text());

    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->addLayout(listRow, 1);
    settingsLayout->addWidget(physicalLabel);
    settingsLayout->addLayout(physicalRow);
    settingsLayout->addWidget(virtualLabel);
    settingsLayout->addWidget(virtualPath_);
    settingsLayout->addLayout(ownerRow);
    settingsLayout->addLayout(permissionGrid);
    settingsLayout->addWidget(inherit_);

    // Beside it, the tree the clients will see.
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
    // With the last section's stretch off, only the physical path column takes up spare width; the
    // others keep the width set below until the user drags them.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setMinimumSectionSize(24);
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree_->header()->setSectionResizeMode(VfsTreeItemModel::PhysicalColumn, QHeaderView::Stretch);
    tree_->setColumnWidth(VfsTreeItemModel::NameColumn, 120);
    // The width of a column's translated title in the header's font, plus 24 pixels of margin.
    const auto headerWidth = [this](int column) {
        const QString text =
            treeModel_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        return tree_->header()->fontMetrics().horizontalAdvance(text) + 24;
    };
    // The wider of the title and a sample cell decides, both measured in the fonts in use, so
    // neither a long translation nor a full set of permissions is cut off at first.
    tree_->setColumnWidth(
        VfsTreeItemModel::PermissionsColumn,
        std::max(headerWidth(VfsTreeItemModel::PermissionsColumn),
                 tree_->fontMetrics().horizontalAdvance(QStringLiteral("RWX RWX RWX")) + 48));
    tree_->setColumnWidth(VfsTreeItemModel::InheritColumn,
                          std::max(64, headerWidth(VfsTreeItemModel::InheritColumn)));
    tree_->setColumnWidth(
        VfsTreeItemModel::OwnersColumn,
        std::max(headerWidth(VfsTreeItemModel::OwnersColumn),
                 tree_->fontMetrics().horizontalAdvance(QStringLiteral("default : default")) + 12));
    // A model reset makes the view forget which nodes were open, so the top level is expanded
    // again after each one.
    connect(treeModel_, &QAbstractItemModel::modelReset, tree_,
            [this] { tree_->expandToDepth(0); });
    // The rows are painted on the viewport, so that is the widget to update. This repaints without
    // a reset, and the open nodes stay open. qOverload<> picks the update() that takes no
    // arguments.
    connect(treeModel_, &VfsTreeItemModel::subtreeChanged, tree_->viewport(),
            qOverload<>(&QWidget::update));
    auto* treeLayout = new QVBoxLayout(treeGroup);
    treeLayout->addWidget(tree_);

    // The list and the tree share the width as the user drags the splitter between them.
    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setObjectName(QStringLiteral("VfsSplitter"));
    body->setChildrenCollapsible(false);
    body->addWidget(settings);
    body->addWidget(treeGroup);
    // Extra width is shared about 3 to 4: of 70 more pixels, the settings get some 30 and the tree
    // 40.
    body->setStretchFactor(0, 3);
    body->setStretchFactor(1, 4);

    auto* ok = new QPushButton(VfsTr::tr("Ok"), this);
    SetControlId(ok, 1, VfsTr::tr("Ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(VfsTr::tr("Cancel", "editor"), this);
    SetControlId(cancel, 1006, cancel->text());
    cancel->setAutoDefault(false);
    // OK closes the dialog only if the model accepts, which Run checks. Cancel rejects at once,
    // without asking the model.
    connect(ok, &QPushButton::clicked, this,
            [this] { Run([this] { return model_->Ok(ReadControls()); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);

    // Reading order: the list and its buttons, the fields top to bottom, OK, Cancel, tree.
    QList<QWidget*> order = {mountList_, add,          remove,     update,     physicalPath_,
                             browse,     virtualPath_, ownerUser_, ownerGroup_};
    for (const auto& row : permissionBoxes_) {
        // Follows the layout, row by row: the owner's R, W and X, then those of the same group,
        // then the other groups.
        for (QCheckBox* box : row) order.append(box);
    }
    order << inherit_ << ok << cancel << tree_;
    // Each call links one pair, and the second widget of a pair is the first of the next, which
    // makes a single chain. Starting at 1 gives the first widget its successor.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Must run after BuildControls: the class labels are not kept as members and are found by their
// ids, and the boxes are read from permissionBoxes_.
void CVfsEditorDlg::AttachTooltips() {
    for (const int id : kClassLabelIds) {
        AttachTooltip(FindControl(this, id),
                      VfsTr::tr("the below 3 check boxes are the permissions of the owner of this "
                                "virtual directory"));
    }
    // Same order as the flags in permissionBoxes_: read, write, remove.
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

void CVfsEditorDlg::ConnectCommands() {
    // Comes after setModel in BuildControls, because setting a model gives the view a new
    // selection model and a connection to the old one would be lost.
    connect(mountList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CVfsEditorDlg::MountSelectionChanged);
    // Calls the model without Run, so the other controls are not refilled and unsaved typing in
    // them stays. The busy_ test keeps ShowModel's own index changes from coming back as choices
    // of the user.
    connect(ownerUser_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!busy_) model_->SelectOwnerUser(index);
    });
    connect(ownerGroup_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!busy_) model_->SelectOwnerGroup(index);
    });
    // Picking an entry changes the text as well, so both handlers can run for one choice; each
    // reports an entry of the same list to the model.
    connect(ownerUser_, &QComboBox::editTextChanged, this, [this] { OwnerTextChanged(true); });
    connect(ownerGroup_, &QComboBox::editTextChanged, this, [this] { OwnerTextChanged(false); });
}

// Both show() and exec() come through here, so Opening runs whichever is used. It runs before the
// base call, so the controls are filled when the window appears. opened_ is set first, so neither
// a later show nor a nested one repeats it.
void CVfsEditorDlg::setVisible(bool visible) {
    if (visible && !opened_) {
        opened_ = true;  // Opening: once, when the dialog is first shown
        Run([this] { return model_->Opening(); });
    }
    QDialog::setVisible(visible);
}

void CVfsEditorDlg::openFile() {
    Run([this] { return model_->Open(ReadControls()); });
}

// Unlike the other file commands, this one passes no fields: whatever is in the controls is
// dropped when Run refills them.
void CVfsEditorDlg::newFile() {
    Run([this] { return model_->New(); });
}

void CVfsEditorDlg::saveFile() {
    Run([this] { return model_->Save(ReadControls()); });
}

void CVfsEditorDlg::saveFileAs() {
    Run([this] { return model_->SaveAs(ReadControls()); });
}

// Only fills the box; the model learns the path when the next command reads the controls. Without
// a choice the old path stays.
void CVfsEditorDlg::ChooseFolder() {
    const auto folder =
        Prompts::Folder(this, QStringLiteral("Browse for local dir"), physicalPath_->text());
    if (folder) physicalPath_->setText(*folder);
}

// Compares each text with shown_, the values ShowModel last put into the boxes, and returns the
// original bytes where nothing was edited. Changes nothing, so it can be called at any time after
// BuildControls.
VfsFields CVfsEditorDlg::ReadControls() const {
    VfsFields fields;
    fields.physicalPath = Keep(physicalPath_->text(), shown_.physicalPath);
    fields.virtualPath = Keep(virtualPath_->text(), shown_.virtualPath);
    for (std::size_t userClass = 0; userClass < 3; ++userClass) {
        for (std::size_t flag = 0; flag < 3; ++flag) {
            FlagOf(PermissionOf(fields.permissions, userClass), flag) =
                permissionBoxes_[userClass][flag]->isChecked();
        }
    }
    fields.inherit = inherit_->isChecked();
    // The box is editable, so this is the typed text, which need not be one of its entries.
    fields.ownerUser = Keep(ownerUser_->currentText(), shown_.ownerUser);
    fields.ownerGroup = Keep(ownerGroup_->currentText(), shown_.ownerGroup);
    return fields;
}

// The command has to finish reading the controls before ShowModel overwrites them. The old busy_
// is saved and put back, not just cleared, so that a nested Run does not lift the guard of the
// outer one.
void CVfsEditorDlg::Run(const std::function<VfsOutcome()>& command) {
    const bool wasBusy = busy_;
    busy_ = true;
    const VfsOutcome outcome = command();
    // Shown before the refill, so the user reads a message while the controls still hold what was
    // typed.
    ShowNotices(outcome);
    ShowModel();
    busy_ = wasBusy;
    // Closes last, when the controls agree with the model and the flag is restored.
    if (outcome.accepted) accept();
}

void CVfsEditorDlg::ShowNotices(const VfsOutcome& outcome) {
    for (const VfsNotice& notice : outcome.notices) {
        Prompts::Message(this, NoticeCaption(notice), NoticeText(notice),
                         notice.isError() ? QMessageBox::Critical : QMessageBox::Warning);
    }
}

// Every value of the model into the controls, all at once.
void CVfsEditorDlg::ShowModel() {
    // Sets the guard itself, so it does not depend on being called from Run; restoring the old
    // value leaves Run's guard in place.
    const bool wasBusy = busy_;
    busy_ = true;
    const VfsFields& fields = model_->fields();
    // A copy, not a reference: Keep needs the bytes as they were shown, even after the model's
    // fields have changed.
    shown_ = fields;
    physicalPath_->setText(FromBytes(fields.physicalPath));
    virtualPath_->setText(FromBytes(fields.virtualPath));
    for (std::size_t userClass = 0; userClass < 3; ++userClass) {
        // PermissionOf takes a non-const reference and the model's fields are const, hence the
        // local copy.
        Permissions permissions = fields.permissions;
        for (std::size_t flag = 0; flag < 3; ++flag) {
            permissionBoxes_[userClass][flag]->setChecked(
                FlagOf(PermissionOf(permissions, userClass), flag));
        }
    }
    inherit_->setChecked(fields.inherit);
    // The index has to be set before the text. Setting it writes the entry's own text into the
    // box, or clears it for no entry, and would wipe out an owner name that is not in the list.
    ownerUser_->setCurrentIndex(static_cast<int>(model_->ownerUsers().selected()));
    ownerUser_->setEditText(FromBytes(fields.ownerUser));
    ownerGroup_->setCurrentIndex(static_cast<int>(model_->ownerGroups().selected()));
    ownerGroup_->setEditText(FromBytes(fields.ownerGroup));

    const long selected = model_->mountList().selected();
    QItemSelectionModel* selection = mountList_->selectionModel();
    if (selected >= 0) {
        const QModelIndex index = mountModel_->index(static_cast<int>(selected));
        // Moves the current row together with the selection, so the arrow keys go on from the line
        // shown.
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        mountList_->scrollTo(index);
        std::string virtualPath;
        // Takes the virtual path out of the '|' separated line to find its node. The dereference
        // relies on selected being 0 or more. The link goes one way: nothing here listens to the
        // tree's selection, so a click there does not change the list.
        GetField(1, *model_->mountList().SelectedEntry(), virtualPath, '|');
        const QModelIndex node = treeModel_->indexOf(virtualPath);
        // With no node for the path, the tree keeps its current position.
        if (node.isValid()) {
            tree_->setCurrentIndex(node);
            tree_->scrollTo(node);
        }
    } else {
        // Clearing the selection leaves the current index on the old row, so that is reset
        // separately; NoUpdate because the selection is already empty.
        selection->clearSelection();
        selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }

    QString title = VfsTr::tr("server configuration wizard - virtual file system");
    const std::string path = model_->TitlePath();
    if (!path.empty()) title += QStringLiteral(" - ") + FromBytes(path);
    setWindowTitle(title);
    busy_ = wasBusy;
}

// Ignores the selection changes made by ShowModel, which would otherwise start another Run from
// within the first. For a click by the user, Run is wanted, because every field has to follow the
// new line.
void CVfsEditorDlg::MountSelectionChanged() {
    if (busy_) return;
    const QModelIndexList rows = mountList_->selectionModel()->selectedRows();
    // -1 means that no line is selected. The row is taken before Run, whose refill may move the
    // selection.
    const long row = rows.isEmpty() ? -1 : rows.constFirst().row();
    Run([this, row] { return model_->SelectLine(row); });
}

// A typed name picks the entry it names, or none: a name that is no entry is not used.
void CVfsEditorDlg::OwnerTextChanged(bool user) {
    if (busy_) return;
    QComboBox* box = user ? ownerUser_ : ownerGroup_;
    const VfsSortedList& entries = user ? model_->ownerUsers() : model_->ownerGroups();
    // Going through Keep lets an unedited name be searched by its original bytes, even if they do
    // not survive decoding.
    const std::string text = Keep(box->currentText(), user ? shown_.ownerUser : shown_.ownerGroup);
    const long index = entries.Find(text);
    if (user) {
        // Not through Run: a refill would set the text of the box again after each key and move
        // the cursor while the user types.
        model_->SelectOwnerUser(index);
    } else {
        model_->SelectOwnerGroup(index);
    }
}

}  // namespace ftpd
