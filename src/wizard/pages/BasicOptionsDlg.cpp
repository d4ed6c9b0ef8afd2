#include "wizard/pages/BasicOptionsDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "formats/StartupList.h"
#include "models/DesignSource.h"
#include "texts/Bytes.h"
#include "wizard/app/AboutDlg.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/NoticeView.h"
#include "wizard/app/PageWidgets.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Tooltip.h"
#include "wizard/app/Translate.h"
#include "wizard/app/WizardContext.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {

using namespace BasicOptionsIds;

CBasicOptionsDlg::CBasicOptionsDlg(WizardContext& context, QWidget* parent)
    : DesignPage(context, 102, parent), model_(context.state) {
    setWindowTitle(WizardTr::tr("server configuration wizard - basic options"));
    // The page has no close box: Cancel and Esc are its ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* group = new QGroupBox(WizardTr::tr("basic options"), this);
    group->setObjectName(QStringLiteral("IDC_STATIC_BASIC"));
    auto* grid = new QGridLayout(group);

    auto* nameLabel = MakeLabel(group, WizardTr::tr("server name:"), kNameLabel);
    name_ = MakeEdit(group, kServerName, nameLabel);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name_, 0, 1, 1, 3);

    auto* portLabel = MakeLabel(group, WizardTr::tr("server port:"), kPortLabel);
    port_ = MakeEdit(group, kPort, portLabel);
    auto* check = MakeButton(group, kCheck, WizardTr::tr("Check"));
    portResult_ = MakeEdit(group, kPortResult);
    // Filled by checkPort, not by the user. It has no label of its own, so it borrows the button's
    // name for screen readers.
    portResult_->setReadOnly(true);
    portResult_->setAccessibleName(WizardTr::tr("Check"));
    grid->addWidget(portLabel, 1, 0);
    grid->addWidget(port_, 1, 1);
    grid->addWidget(check, 1, 2);
    grid->addWidget(portResult_, 1, 3);

    auto* addressLabel = MakeLabel(group, WizardTr::tr("server IP:"), kAddressLabel);
    address_ = new QComboBox(group);
    SetControlId(address_, kAddress);
    LabelControl(addressLabel, address_);
    autoChoose_ = MakeCheckBox(group, kAutoChoose, WizardTr::tr("auto choose"));
    grid->addWidget(addressLabel, 2, 0);
    grid->addWidget(address_, 2, 1);
    grid->addWidget(autoChoose_, 2, 2, 1, 2);

    auto* rootLabel = MakeLabel(group, WizardTr::tr("root directory:"), kRootLabel);
    root_ = MakeEdit(group, kRootDirectory, rootLabel);
    // The chooser keeps its English title; the button's name is read out in the UI language.
    auto* browse = MakeBrowseButton(group, kBrowse, WizardTr::tr("Browse for the root directory"));
    grid->addWidget(rootLabel, 3, 0);
    auto* rootRow = new QHBoxLayout;
    rootRow->addWidget(root_, 1);
    rootRow->addWidget(browse);
    grid->addLayout(rootRow, 3, 1, 1, 3);

    allowAnonymous_ = MakeCheckBox(group, kAllowAnonymous, WizardTr::tr("allow anonymous users"));
    grid->addWidget(allowAnonymous_, 4, 0, 1, 4);

    // Builds one limit row: a check box over columns 0 and 1, the number in column 2 and its unit
    // in column 3. The last two parameters are references to member pointers, so each call also
    // sets the members that showValues and values() use.
    const auto limitRow = [&](int row, int checkId, const char* text, int editId, QCheckBox*& box,
                              QLineEdit*& edit) {
        // The text arrives in a variable, which lupdate cannot collect; the callers mark the
        // literals with QT_TRANSLATE_NOOP under the same context, WizardTr, so that this lookup
        // finds them.
        box = MakeCheckBox(group, checkId, WizardTr::tr(text));
        edit = MakeEdit(group, editId);
        // The number box has no label, so the check box's text names it.
        edit->setAccessibleName(box->text());
        auto* unit = MakeLabel(group, WizardTr::tr("times"));
        grid->addWidget(box, row, 0, 1, 2);
        grid->addWidget(edit, row, 2);
        grid->addWidget(unit, row, 3);
    };
    limitRow(5, kUseAnonymousMax, QT_TRANSLATE_NOOP("WizardTr", "max anonymous connections"),
             kAnonymousMax, useAnonymousMax_, anonymousMax_);
    limitRow(6, kUseUserMax, QT_TRANSLATE_NOOP("WizardTr", "max normal connections"), kUserMax,
             useUserMax_, userMax_);
    limitRow(7, kUseMaxPerIp, QT_TRANSLATE_NOOP("WizardTr", "max connections per same IP"),
             kMaxPerIp, useMaxPerIp_, maxPerIp_);
    // Spare width goes to column 1, which holds the port and address boxes.
    grid->setColumnStretch(1, 1);

    auto* nextButton = MakeButton(this, 1, WizardTr::tr("Next"));
    nextButton->setDefault(true);
    auto* cancel = MakeButton(this, 2, WizardTr::tr("Cancel"));
    auto* load = MakeButton(this, kLoadDefinition, WizardTr::tr("Start from a *.ftpd file..."));
    // Keeps Enter on Next: an auto-default button with the focus would take the key and open the
    // chooser.
    load->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load);
    buttons->addStretch(1);
    buttons->addWidget(nextButton);
    buttons->addSpacing(12);
    buttons->addWidget(cancel);

    auto* right = new QVBoxLayout;
    right->addWidget(group);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MakePageStrip(this), 0, Qt::AlignTop);
    // The stretch gives this side the extra width when the window grows; the strip keeps its own.
    layout->addLayout(right, 1);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // The window menu's About entry: here, the window's context menu.
    auto* about = new QAction(AboutMenuText(), this);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(about, &QAction::triggered, this, [this] { ShowAboutBox(this); });

    AttachTooltip(nameLabel, WizardTr::tr("please input the server name of your FTP server"));
    AttachTooltip(portLabel,
                  WizardTr::tr("please input the listen PORT (1-65535) of the FTP server"));
    AttachTooltip(rootLabel, WizardTr::tr("please enter the root path of your FTP server , you can "
                                          "setup your virtual file system later "));
    AttachTooltip(
        addressLabel,
        WizardTr::tr("please choose the IP of your server , if your server has both legal "
                     "and illegal IPs , please choose a proper one"));

    connect(nextButton, &QPushButton::clicked, this, &CBasicOptionsDlg::next);
    connect(cancel, &QPushButton::clicked, this, &CBasicOptionsDlg::reject);
    connect(check, &QPushButton::clicked, this, &CBasicOptionsDlg::checkPort);
    connect(browse, &QPushButton::clicked, this, &CBasicOptionsDlg::browseRoot);
    connect(load, &QPushButton::clicked, this, &CBasicOptionsDlg::loadDefinition);
    AttachTooltip(load, WizardTr::tr("Fill every page from an existing server definition file, so "
                                     "that Finish changes only what you change"));

    // Needs every widget made above, since showValues writes to them all. The addresses and the
    // folder come through the context's functions, so a test can supply its own.
    showValues(model_.Open(context.hostAddresses(), context.currentDirectory()));
    name_->setFocus();
}

void CBasicOptionsDlg::showValues(const BasicOptionsValues& values) {
    name_->setText(FromBytes(values.serverName));
    port_->setText(FromBytes(values.port));
    // showValues runs again after loadDefinition; without clearing, the addresses would be listed
    // twice.
    address_->clear();
    for (const auto& address : model_.addresses()) address_->addItem(FromBytes(address));
    // Adding the first item to an empty combo box selects it, so the index is set even when the
    // model chose none: -1 takes that selection away.
    address_->setCurrentIndex(values.selectedAddress ? static_cast<int>(*values.selectedAddress)
                                                     : -1);
    autoChoose_->setChecked(values.autoChooseIp);
    root_->setText(FromBytes(values.rootDirectory));
    allowAnonymous_->setChecked(values.allowAnonymous);
    useAnonymousMax_->setChecked(values.useAnonymousMax);
    useUserMax_->setChecked(values.useUserMax);
    useMaxPerIp_->setChecked(values.useMaxUsersPerIp);
    anonymousMax_->setText(FromBytes(values.anonymousMax));
    userMax_->setText(FromBytes(values.userMax));
    maxPerIp_->setText(FromBytes(values.maxUsersPerIp));
}

BasicOptionsValues CBasicOptionsDlg::values() const {
    BasicOptionsValues values;
    values.serverName = ToBytes(name_->text());
    values.port = ToBytes(port_->text());
    // The reverse of showValues: index 2 becomes 2, while -1 leaves the optional empty. Cast
    // without the test, -1 would become a huge index.
    if (address_->currentIndex() >= 0)
        values.selectedAddress = static_cast<std::size_t>(address_->currentIndex());
    values.autoChooseIp = autoChoose_->isChecked();
    values.rootDirectory = ToBytes(root_->text());
    values.allowAnonymous = allowAnonymous_->isChecked();
    values.useAnonymousMax = useAnonymousMax_->isChecked();
    values.useUserMax = useUserMax_->isChecked();
    values.useMaxUsersPerIp = useMaxPerIp_->isChecked();
    // The three limits are passed on even when their boxes are unticked; the flags above say
    // whether they are in use.
    values.anonymousMax = ToBytes(anonymousMax_->text());
    values.userMax = ToBytes(userMax_->text());
    values.maxUsersPerIp = ToBytes(maxPerIp_->text());
    return values;
}

void CBasicOptionsDlg::next() {
    const auto outcome = model_.Next(values());
    if (ShowNotices(this, outcome.notices)) {
        // A root directory the page cannot take was stored; the focus goes to its box.
        if (outcome.Find<WizardMessage>()) root_->setFocus();
        return;
    }
    leave(PageMove::Next);
}

void CBasicOptionsDlg::checkPort() {
    const auto outcome = model_.CheckPort(values(), context().probePort);
    if (ShowNotices(this, outcome.notices)) return;
    portResult_->setText(*outcome.status == PortStatus::Free ? WizardTr::tr("Port OK")
                                                             : WizardTr::tr("Port USED"));
}

void CBasicOptionsDlg::browseRoot() {
    // The chooser starts from the text now in the box, even if it was typed and not yet accepted.
    const auto folder = Prompts::Folder(this, WizardTr::tr("Browse for local dir"), root_->text());
    if (folder) root_->setText(*folder);
}

void CBasicOptionsDlg::loadDefinition() {
    const std::filesystem::path folder = context().currentDirectory();
    const auto chosen = Prompts::OpenFile(
        this, ChoiceOf(DataFileKind::Definition,
                       folder.empty() ? QString() : FromBytes(folder.string()) + u'/'));
    if (!chosen) return;
    const std::filesystem::path startupList = folder.empty()
                                                  ? std::filesystem::path(kStartupListFileName)
                                                  : folder / kStartupListFileName;
    const auto started = StartDesignFrom(context().state, ToBytes(*chosen), startupList);
    if (ShowNotices(this, started.notices, PlainNoticeIcon)) return;
    showValues(model_.Open(context().hostAddresses(), folder));
}

// Serves the Cancel button and, through QDialog, the Esc key. It ends the page sequence and does
// not call the context's exitProgram, so the caller gets control back.
void CBasicOptionsDlg::reject() { leave(PageMove::EndSequence); }

}  // namespace ftpd
