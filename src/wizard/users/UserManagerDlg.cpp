/*
 * Lays out the user management dialog and keeps its controls in step with the model. A button,
 * menu entry, list choice or limit check box runs one model command, and present() shows the
 * outcome: first the lists, then the values if the outcome asks for them, then the window title
 * and last the notices. Commands that need what is typed get it from form(), a fresh copy of the
 * controls. Signals of the boxes that run commands are blocked while the code itself fills them.
 * OK takes its own way: accept() closes the dialog or only reports.
 */
#include "wizard/users/UserManagerDlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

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
#include "wizard/users/ByteListModel.h"
#include "wizard/users/UnsignedSpinBox.h"
#include "wizard/users/UserFilePrompts.h"
#include "wizard/users/UsersIds.h"
#include "wizard/users/UsersTexts.h"

namespace ftpd {
namespace {

using namespace UserManagerIds;

// The model names the box a refused value belongs to by its id.
constexpr bool SameId(UserManagerControl control, int id) {
    // Both sides are compared as plain integers, at compile time, so the assertion below costs
    // nothing when the program runs.
    return static_cast<int>(control) == id;
}
// report() casts the outcome's focus to an int and looks the control up by that id. If the two
// sets of numbers drifted apart, the focus would land in the wrong box or nowhere, so the build
// stops instead.
static_assert(SameId(UserManagerControl::Uploaded, kUploaded) &&
              SameId(UserManagerControl::Password, kPassword) &&
              SameId(UserManagerControl::Note, kNote) &&
              SameId(UserManagerControl::Downloaded, kDownloaded) &&
              SameId(UserManagerControl::DownloadLimit, kDownloadLimit) &&
              SameId(UserManagerControl::UploadLimit, kUploadLimit) &&
              SameId(UserManagerControl::Ratio, kRatio) &&
              SameId(UserManagerControl::MaxLogins, kMaxLogins) &&
              SameId(UserManagerControl::UserBox, kUserBox) &&
              SameId(UserManagerControl::GroupBox, kGroupBox) &&
              SameId(UserManagerControl::AddressBox, kAddressBox));

// An editable combo box over its own ByteListModel, which is handed back through `model`. The list
// model is a child of the box and is destroyed with it. It holds no entries until syncBoxes()
// shows some.
QComboBox* SortedBox(int id, ByteListModel*& model, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(ControlName(id));
    box->setEditable(true);
    // Enter in an editable combo box would otherwise insert the typed text as an entry. Here
    // entries come only from the dialog model, through its commands.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);  // a new name is typed as it stands
    // Sized by a fixed length, not by measuring 100,000 entries.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
    box->setMaxVisibleItems(20);
    model = new ByteListModel(box);
    box->setModel(model);
    // With uniform sizes the list view measures one entry and uses that size for the rest, which
    // matters for very long lists.
    if (auto* list = qobject_cast<QListView*>(box->view())) list->setUniformItemSizes(true);
    return box;
}

// A box to choose from but not to type in. What counts is the position in `entries`: form() passes
// the index on and showValues() sets it.
QComboBox* FixedBox(int id, const QStringList& entries, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(ControlName(id));
    box->addItems(entries);
    // Adding entries to an empty combo box selects the first one. Clearing that leaves the box
    // blank, with index -1, until the model gives a value.
    box->setCurrentIndex(-1);
    return box;
}

// A label that names `control`.
QLabel* Label(QWidget* parent, const QString& text, QWidget* control, int id = 0) {
    auto* label = MakeLabel(parent, text, id);
    LabelControl(label, control);
    return label;
}

// Plain digits without group separators, whatever the locale: 5000 becomes "5000", which form()
// later hands back as text.
QString Unsigned(std::uint32_t value) { return QString::number(value); }

}  // namespace

// The order matters: connectCommands() looks up menu actions that buildControls() has named, and
// present() writes to controls that must exist by then. The model's first outcome fills the
// dialog.
CUserManagerDlg::CUserManagerDlg(WizardContext& context, QWidget* parent)
    : QDialog(parent), model_(context.state) {
    setObjectName(QStringLiteral("CUserManagerDlg"));
    setWindowIcon(Artwork::ProgramIcon());
    setWindowTitle(UsersTr::tr("User Management Dialog"));
    buildControls();
    connectCommands();
    present(model_.Initialise());
}

CUserManagerDlg::~CUserManagerDlg() {
    // The boxes outlive model_ (the base class destroys them): let go of its entries first.
    for (ByteListModel* list : {usersModel_, groupsModel_, addressesModel_}) list->Clear();
}

// Puts the parts together. The three grid and row builders return layouts without a parent, which
// frameLayout takes over, and append their controls to `order`. The menu bar is made first because
// the main layout needs it below.
void CUserManagerDlg::buildControls() {
    buildFileMenu();
    auto* frame = new QGroupBox(UsersTr::tr("User account management"), this);
    frame->setObjectName(QStringLiteral("IDC_STATIC_FRAME"));
    // The parts of the frame top to bottom, each created in reading order, which is also
    // the tab order.
    QList<QWidget*> order;
    QGridLayout* account = buildAccountGrid(frame, order);
    QGridLayout* limitGrid = buildLimitGrid(frame, order);
    QHBoxLayout* addressRow = buildAddressRow(frame, order);

    auto* okButton = new QPushButton(UsersTr::tr("OK"), this);
    SetControlId(okButton, kOk, okButton->text());
    // Enter presses OK unless another control takes the key for itself.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &CUserManagerDlg::accept);
    order << okButton;

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(account);
    frameLayout->addSpacing(6);
    frameLayout->addLayout(limitGrid);
    frameLayout->addSpacing(6);
    frameLayout->addLayout(addressRow);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(okButton);

    auto* layout = new QVBoxLayout(this);
    // A QDialog has no place of its own for a menu bar. The layout keeps room for it above the
    // other contents.
    layout->setMenuBar(menuBar_);
    layout->addWidget(frame);
    layout->addLayout(bottom);
    // The dialog can grow, but it cannot be made smaller than its contents need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Links neighbours pair by pair from the front: for a, b, c the calls are (a, b) and (b, c).
    // Each call places the second widget after the first, so running them in another order would
    // give a different chain.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Each action gets an object name made from its id. connectCommands() finds the actions by these
// names, so an entry added here also needs a connection there.
void CUserManagerDlg::buildFileMenu() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("IDR_USERMENU"));
    QMenu* file = menuBar_->addMenu(UsersTr::tr("File (&F)"));
    file->setObjectName(QStringLiteral("IDM_FILE"));
    // QT_TRANSLATE_NOOP only marks a text for the translation files. The translation itself
    // happens in the loop, through UsersTr::tr().
    const struct {
        int id;
        const char* text;
    } items[] = {{kOpen, QT_TRANSLATE_NOOP("UsersTr", "Open (&O)")},
                 {kNew, QT_TRANSLATE_NOOP("UsersTr", "New (&N)")},
                 {kSave, QT_TRANSLATE_NOOP("UsersTr", "Save (&S)")},
                 {kSaveAs, QT_TRANSLATE_NOOP("UsersTr", "Save as ..(&A)")}};
    for (const auto& item : items) {
        QAction* action = file->addAction(UsersTr::tr(item.text));
        action->setObjectName(ControlName(item.id));
    }
}

// The user, group and level boxes on the left, password, note and language to their
// right, the user buttons at the right edge.
QGridLayout* CUserManagerDlg::buildAccountGrid(QGroupBox* frame, QList<QWidget*>& order) {
    // The controls are created row by row, and `order` repeats that sequence. The labels come
    // afterwards because each one is tied to a control that must already exist.
    users_ = SortedBox(kUserBox, usersModel_, frame);
    password_ = MakeEdit(frame, kPassword);
    // Only the display is masked. The line edit still holds the typed characters, and these are
    // what form() reads.
    password_->setEchoMode(QLineEdit::Password);
    auto* addUser = MakeButton(frame, kAddUser, UsersTr::tr("add user"));
    groups_ = SortedBox(kGroupBox, groupsModel_, frame);
    note_ = MakeEdit(frame, kNote);
    auto* delUser = MakeButton(frame, kDelUser, UsersTr::tr("del user"));
    QStringList levels;
    // The index in this list is the level's value between the dialog and the model, so the order
    // of kLevelNames must agree with what model_.level() returns.
    for (const char* name : kLevelNames) levels << QString::fromLatin1(name);
    level_ = FixedBox(kLevel, levels, frame);
    QStringList languages;
    // As with the levels, the position is what the model gets; the shown name is only for reading.
    for (const LanguageChoice& choice : kLanguageChoices)
        languages << QString::fromLatin1(choice.shown);
    language_ = FixedBox(kLanguage, languages, frame);
    auto* updateUser = MakeButton(frame, kUpdateUser, UsersTr::tr("update user"));
    order << users_ << password_ << addUser << groups_ << note_ << delUser << level_ << language_
          << updateUser;

    auto* nameLabel = Label(frame, UsersTr::tr("Name:"), users_);
    auto* passwordLabel = Label(frame, UsersTr::tr("Password:"), password_);
    auto* noteLabel = Label(frame, UsersTr::tr("Note:"), note_, kNoteLabel);
    auto* groupLabel = Label(frame, UsersTr::tr("Group:"), groups_);
    auto* levelLabel = Label(frame, UsersTr::tr("Level:"), level_, kLevelLabel);
    auto* languageLabel = Label(frame, UsersTr::tr("Language:"), language_);

    auto* account = new QGridLayout;
    account->addWidget(nameLabel, 0, 0);
    account->addWidget(users_, 0, 1);
    account->addWidget(passwordLabel, 0, 2);
    account->addWidget(password_, 0, 3);
    account->addWidget(addUser, 0, 4);
    account->addWidget(groupLabel, 1, 0);
    account->addWidget(groups_, 1, 1);
    account->addWidget(noteLabel, 1, 2);
    account->addWidget(note_, 1, 3);
    account->addWidget(delUser, 1, 4);
    account->addWidget(levelLabel, 2, 0);
    account->addWidget(level_, 2, 1);
    account->addWidget(languageLabel, 2, 2);
    account->addWidget(language_, 2, 3);
    account->addWidget(updateUser, 2, 4);
    // The two columns with the boxes share the spare width equally, while labels and buttons keep
    // their own.
    account->setColumnStretch(1, 1);
    account->setColumnStretch(3, 1);

    AttachTooltip(
        levelLabel,
        UsersTr::tr("user's level , choose the proper one for the user , the guest can not "
                    "perform any special commands and the root can do anything"));
    AttachTooltip(noteLabel, UsersTr::tr("this can be empty"));

    // The form is read at the moment of the click, so the command sees what has just been typed.
    // The three buttons differ only in the model command they run.
    connect(addUser, &QPushButton::clicked, this, [this] { present(model_.AddUser(form())); });
    connect(delUser, &QPushButton::clicked, this, [this] { present(model_.DeleteUser(form())); });
    connect(updateUser, &QPushButton::clicked, this,
            [this] { present(model_.UpdateUser(form())); });
    return account;
}

// The limits with their number boxes below, the counters at the right.
QGridLayout* CUserManagerDlg::buildLimitGrid(QGroupBox* frame, QList<QWidget*>& order) {
    accountAllowed_ = MakeCheckBox(frame, kAccountAllowed, UsersTr::tr("Allow FTP account"));
    ipCheckingDisabled_ =
        MakeCheckBox(frame, kIpCheckingDisabled, UsersTr::tr("disable IP checking"));
    // One row per limit, in the order of limitOn_ and limit_: download, upload, ratio, logins.
    // form(), showValues() and connectCommands() rely on the same positions, so a row cannot be
    // moved here alone. The ratio has no unit, hence its null.
    const struct {
        int checkId;
        const char* check;
        int boxId;
        int spinId;
        const char* unit;
    } limits[] = {
        {kDownloadLimitOn, QT_TRANSLATE_NOOP("UsersTr", "DL speed limit"), kDownloadLimit,
         kDownloadLimitSpin, QT_TRANSLATE_NOOP("UsersTr", "kb/s")},
        {kUploadLimitOn, QT_TRANSLATE_NOOP("UsersTr", "UL speed limit"), kUploadLimit,
         kUploadLimitSpin, QT_TRANSLATE_NOOP("UsersTr", "kb/s")},
        {kRatioOn, QT_TRANSLATE_NOOP("UsersTr", "Ratio 1:"), kRatio, kRatioSpin, nullptr},
        {kMaxLoginsOn, QT_TRANSLATE_NOOP("UsersTr", "Max logins amount"), kMaxLogins,
         kMaxLoginsSpin, QT_TRANSLATE_NOOP("UsersTr", "time")},
    };
    // Starts out all null. A limit without a unit stays null and is skipped when the grid is
    // filled.
    std::array<QLabel*, 4> units{};
    // The account check box leads the tab order, followed by the limits. The IP check box, though
    // created second, comes later with the counters beside which it stands.
    order << accountAllowed_;
    for (std::size_t i = 0; i < std::size(limits); ++i) {
        limitOn_[i] = MakeCheckBox(frame, limits[i].checkId, UsersTr::tr(limits[i].check));
        limit_[i] = new UnsignedSpinBox(frame);
        // The number box has no label of its own, so it is given the text of its check box.
        SetControlId(limit_[i], limits[i].boxId, limitOn_[i]->text());
        limit_[i]->setProperty("spinButtonId", limits[i].spinId);
        if (limits[i].unit != nullptr) units[i] = MakeLabel(frame, UsersTr::tr(limits[i].unit));
        order << limitOn_[i] << limit_[i];
    }
    // The spin buttons of the two speed limits run from 1 to 5000; those of the ratio and
    // of the logins get a range that a real account might use.
    limit_[0]->SetRange(1, 5000);
    limit_[1]->SetRange(1, 5000);
    limit_[2]->SetRange(1, 100);
    limit_[3]->SetRange(1, 1000);

    uploaded_ = MakeEdit(frame, kUploaded);
    downloaded_ = MakeEdit(frame, kDownloaded);
    order << ipCheckingDisabled_ << uploaded_ << downloaded_;
    auto* uploadedLabel = Label(frame, UsersTr::tr("Uploaded"), uploaded_);
    auto* downloadedLabel = Label(frame, UsersTr::tr("Download"), downloaded_);

    auto* limitGrid = new QGridLayout;
    limitGrid->addWidget(accountAllowed_, 0, 0, 1, 3);
    // Row 0 belongs to the account check box, so limit i stands in row i + 1: the ratio, at index
    // 2, is in row 3.
    for (std::size_t i = 0; i < std::size(limits); ++i) {
        const int row = static_cast<int>(i) + 1;
        limitGrid->addWidget(limitOn_[i], row, 0);
        limitGrid->addWidget(limit_[i], row, 1);
        if (units[i] != nullptr) limitGrid->addWidget(units[i], row, 2);
    }
    // Column 3 holds no control. It takes the spare width and so pushes the counters in columns 4
    // to 6 to the right edge.
    limitGrid->setColumnStretch(3, 1);
    limitGrid->addWidget(ipCheckingDisabled_, 0, 4, 1, 3);
    limitGrid->addWidget(uploadedLabel, 1, 4);
    limitGrid->addWidget(uploaded_, 1, 5);
    limitGrid->addWidget(MakeLabel(frame, QStringLiteral("kb")), 1, 6);
    limitGrid->addWidget(downloadedLabel, 2, 4);
    limitGrid->addWidget(downloaded_, 2, 5);
    limitGrid->addWidget(MakeLabel(frame, QStringLiteral("kb")), 2, 6);

    AttachTooltip(limit_[2], UsersTr::tr("if you set the ratio to 1:3 that means by uploading 1kb "
                                         "the user can download 3kb"));
    return limitGrid;
}

// The allowed addresses of the user, with their two buttons.
QHBoxLayout* CUserManagerDlg::buildAddressRow(QGroupBox* frame, QList<QWidget*>& order) {
    // Choosing an address runs no command, unlike choosing a user or a group. The box is read
    // through form() when a command needs it.
    addresses_ = SortedBox(kAddressBox, addressesModel_, frame);
    auto* addAddress = MakeButton(frame, kAddAddress, UsersTr::tr("Add"));
    auto* delAddress = MakeButton(frame, kDelAddress, UsersTr::tr("Del"));
    order << addresses_ << addAddress << delAddress;
    auto* allowLabel = Label(frame, UsersTr::tr("Allow IP"), addresses_, kAllowLabel);

    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(allowLabel);
    // The address box alone takes the spare width of the row.
    addressRow->addWidget(addresses_, 1);
    addressRow->addWidget(addAddress);
    addressRow->addWidget(delAddress);

    AttachTooltip(
        allowLabel,
        UsersTr::tr("the IP or IP range that is allowed to connect to this server , please "
                    "input full IP or partial ( ex: 140.141.41. )"));
    connect(addAddress, &QPushButton::clicked, this,
            [this] { present(model_.AddAddress(form())); });
    connect(delAddress, &QPushButton::clicked, this,
            [this] { present(model_.DeleteAddress(form())); });
    return addressRow;
}

// Connects the lists, limit check boxes and menu. The buttons were connected where they were
// built. The user and group lists pass only the index, which is -1 when the box has no current
// entry.
void CUserManagerDlg::connectCommands() {
    connect(users_, &QComboBox::currentIndexChanged, this,
            [this](int index) { present(model_.ShowSelectedUser(index)); });
    connect(groups_, &QComboBox::currentIndexChanged, this,
            [this](int index) { present(model_.SelectGroup(index)); });
    // In the order of limitOn_. Each lambda takes its own copy of the value, because this array is
    // gone by the time a box is toggled.
    const UserLimit limits[] = {UserLimit::Download, UserLimit::Upload, UserLimit::Ratio,
                                UserLimit::MaxLogins};
    for (std::size_t i = 0; i < limitOn_.size(); ++i) {
        // Any change of state, not clicks only: a screen reader or the keyboard toggles the
        // box without a click, and its number box must follow all the same.
        connect(limitOn_[i], &QCheckBox::toggled, this,
                [this, limit = limits[i]] { limitToggled(limit); });
    }
    // The search goes down through the menu bar and its menu, so it finds the actions only once
    // buildFileMenu() has named them.
    auto menuAction = [this](int id) { return findChild<QAction*>(ControlName(id)); };
    // The File commands are not given a form: text that is typed but not yet taken by another
    // command is unknown to them. The prompts live for one command and use this dialog as their
    // parent.
    connect(menuAction(kOpen), &QAction::triggered, this, [this] {
        UserFilePrompts prompts(this);
        present(model_.Open(prompts));
    });
    connect(menuAction(kNew), &QAction::triggered, this, [this] { present(model_.New()); });
    connect(menuAction(kSave), &QAction::triggered, this, [this] { present(model_.Save()); });
    connect(menuAction(kSaveAs), &QAction::triggered, this, [this] {
        UserFilePrompts prompts(this);
        present(model_.SaveAs(prompts));
    });
}

// The signal arrives after the change, so form() already holds the new state of the check box. The
// number box is enabled or disabled in showValues(), which runs if the outcome asks for it.
void CUserManagerDlg::limitToggled(UserLimit limit) { present(model_.SetLimit(limit, form())); }

// A copy of the controls as they stand, without any checking. Limits and counters travel as the
// typed text, so an empty box or "abc" reaches the model unchanged and it is up to the model to
// refuse it.
UserManagerForm CUserManagerDlg::form() const {
    UserManagerForm form;
    form.userName = ComboBytes(users_);
    form.password = TakeBytes(password_);
    form.note = TakeBytes(note_);
    form.group = ComboBytes(groups_);
    form.address = ComboBytes(addresses_);
    // Both indexes are -1 while nothing is chosen.
    form.level = level_->currentIndex();
    form.language = language_->currentIndex();
    form.accountAllowed = accountAllowed_->isChecked();
    form.downloadLimitOn = limitOn_[0]->isChecked();
    form.uploadLimitOn = limitOn_[1]->isChecked();
    form.ratioOn = limitOn_[2]->isChecked();
    form.maxLoginsOn = limitOn_[3]->isChecked();
    form.ipCheckingDisabled = ipCheckingDisabled_->isChecked();
    // The numbers are passed on even when their check boxes are off.
    form.downloadLimit = ToBytes(limit_[0]->Text());
    form.uploadLimit = ToBytes(limit_[1]->Text());
    form.ratio = ToBytes(limit_[2]->Text());
    form.maxLogins = ToBytes(limit_[3]->Text());
    form.uploaded = ToBytes(uploaded_->text());
    form.downloaded = ToBytes(downloaded_->text());
    return form;
}

// Shows the result of a command. The lists come before the values because showValues() selects
// entries by index, which needs the new rows in place. The notices come last, when the dialog
// already shows the new state.
void CUserManagerDlg::present(const UserManagerOutcome& outcome) {
    // Typed texts are kept only if no values follow; otherwise showValues() overwrites them
    // anyway.
    syncBoxes(!outcome.showValues);
    if (outcome.showValues) showValues();
    const std::string& title = model_.windowTitle();
    setWindowTitle(title.empty() ? UsersTr::tr("User Management Dialog") : FromBytes(title));
    report(outcome);
}

// Brings the three lists up to date with the model. Selecting an entry writes its name into the
// edit line, so with `keepTexts` the earlier text is put back: "bob", typed before a command that
// changes the list but shows no values, is still there afterwards.
void CUserManagerDlg::syncBoxes(bool keepTexts) {
    const struct {
        QComboBox* box;
        ByteListModel* list;
        const SortedList& entries;
    } boxes[] = {{users_, usersModel_, model_.users()},
                 {groups_, groupsModel_, model_.groups()},
                 {addresses_, addressesModel_, model_.addresses()}};
    for (const auto& b : boxes) {
        // A change of index would otherwise run ShowSelectedUser() or SelectGroup() and lead back
        // into present(). Only the box's own signals are blocked, so it still notices that its
        // list model was reset.
        const QSignalBlocker blocker(b.box);
        // Read before Show(), since replacing the list can change the edit line.
        const QString text = b.box->currentText();
        // With an unchanged revision the box keeps both its selection and its text.
        if (!b.list->Show(b.entries.entries(), b.entries.Revision())) continue;
        b.box->setCurrentIndex(static_cast<int>(b.entries.selected()));
        if (keepTexts) b.box->setEditText(text);
    }
}

// Writes the model's values over whatever the controls hold. It expects lists that syncBoxes() has
// already brought up to date.
void CUserManagerDlg::showValues() {
    const UserManagerValues& v = model_.values();
    const struct {
        QComboBox* box;
        const SortedList& entries;
        const std::string& text;
    } boxes[] = {{users_, model_.users(), v.userName},
                 {groups_, model_.groups(), v.group},
                 {addresses_, model_.addresses(), v.address}};
    for (const auto& b : boxes) {
        const QSignalBlocker blocker(b.box);
        // The index goes first because setting it writes the entry's name into the edit line. The
        // text that follows has the last word, and it need not be one of the entries.
        b.box->setCurrentIndex(static_cast<int>(b.entries.selected()));
        ShowBytes(b.box->lineEdit(), b.text);
    }
    {
        const QSignalBlocker levelBlocker(level_);
        const QSignalBlocker languageBlocker(language_);
        level_->setCurrentIndex(model_.level());
        language_->setCurrentIndex(model_.language());
    }
    ShowBytes(password_, v.password);
    ShowBytes(note_, v.note);
    // These two check boxes have no command connected, so they need no blocker, unlike the limit
    // boxes below.
    accountAllowed_->setChecked(v.accountAllowed);
    ipCheckingDisabled_->setChecked(v.ipCheckingDisabled);
    const bool on[] = {v.downloadLimitOn, v.uploadLimitOn, v.ratioOn, v.maxLoginsOn};
    const std::uint32_t numbers[] = {v.downloadLimit, v.uploadLimit, v.ratio, v.maxLogins};
    const UserLimit limits[] = {UserLimit::Download, UserLimit::Upload, UserLimit::Ratio,
                                UserLimit::MaxLogins};
    for (std::size_t i = 0; i < limit_.size(); ++i) {
        const QSignalBlocker shownOnly(limitOn_[i]);  // showing a value is no change
        // Unblocked, this would run SetLimit() with a form read from half-filled controls, and
        // present() could come back into this function.
        limitOn_[i]->setChecked(on[i]);
        limit_[i]->SetText(Unsigned(numbers[i]));
        // The model decides whether a number can be edited; the state of the check box is not used
        // directly.
        limit_[i]->setEnabled(model_.NumberBoxEnabled(limits[i]));
    }
    uploaded_->setText(Unsigned(v.uploaded));
    downloaded_->setText(Unsigned(v.downloaded));
}

// Without notices the focus stays where it is. Otherwise the notices are shown first, and then the
// box named by the model gets the focus with its text selected, so that typing replaces the
// refused value.
void CUserManagerDlg::report(const UserManagerOutcome& outcome) {
    if (outcome.notices.empty()) return;
    ShowNotices(this, outcome.notices, UsersNoticeIcon);
    if (auto* box = FindControl(this, static_cast<int>(outcome.focus))) {
        box->setFocus(Qt::OtherFocusReason);
        // A combo box is swapped for its edit line, so the next test serves both kinds: UserBox
        // passes through here, while Password goes straight to selectAll(). A null edit line
        // simply fails the casts that follow.
        if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
        if (auto* spin = qobject_cast<UnsignedSpinBox*>(box)) spin->selectAll();
    }
}

// Replaces the dialog's usual OK. A refusal goes to report() and not to present(), so the controls
// keep exactly what was typed for correction. Only accepted values reach the base class, which
// closes the dialog.
void CUserManagerDlg::accept() {
    const UserManagerOutcome outcome = model_.Ok(form());
    if (!outcome.accepted) {
        report(outcome);
        return;
    }
    QDialog::accept();
}

}  // namespace ftpd
