#include "wizard/pages/MoreOptionsDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "texts/Bytes.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/NoticeView.h"
#include "wizard/app/PageWidgets.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Tooltip.h"
#include "wizard/app/Translate.h"
#include "wizard/app/WizardContext.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {

using namespace MoreOptionsIds;

CMoreOptionsDlg::CMoreOptionsDlg(WizardContext& context, QWidget* parent)
    : DesignPage(context, 131, parent), model_(context.state) {
    setWindowTitle(WizardTr::tr("server configuration wizard - more options"));

    auto* security =
        new QGroupBox(WizardTr::tr("security options ( disable if not clicked )"), this);
    security->setObjectName(QStringLiteral("IDC_STATIC_SECURITY"));
    // Both radio buttons need the same parent: Qt makes auto-exclusive buttons exclude each other
    // only among siblings.
    before_ = MakeRadioButton(security, kCheckBeforeLogin,
                              WizardTr::tr("check client IP - before the logging in"));
    after_ = MakeRadioButton(security, kCheckAfterLogin,
                             WizardTr::tr("check client IP - after the logging in"));
    checkData_ = MakeCheckBox(security, kCheckDataIp,
                              WizardTr::tr("check DATA connection IP ( passive mode only )"));
    auto* securityLayout = new QVBoxLayout(security);
    securityLayout->addWidget(before_);
    securityLayout->addWidget(after_);
    securityLayout->addWidget(checkData_);

    auto* server =
        new QGroupBox(WizardTr::tr("server option ( automatic , if not checked  )"), this);
    SetControlId(server, kServerOptionGroup);
    useRange_ = MakeCheckBox(server, kUsePortRange, WizardTr::tr("PASV port ranges"));
    portFrom_ = MakeEdit(server, kPortFrom);
    // The field has no label of its own, so it borrows the check box text as the name a screen
    // reader announces. The timeout field below does the same.
    portFrom_->setAccessibleName(useRange_->text());
    auto* to = MakeLabel(server, WizardTr::tr("to"));
    portTo_ = MakeEdit(server, kPortTo);
    LabelControl(to, portTo_);
    timeoutEnabled_ = MakeCheckBox(server, kTimeoutEnabled, WizardTr::tr("Disconnect user after"));
    timeout_ = MakeEdit(server, kTimeout);
    timeout_->setAccessibleName(timeoutEnabled_->text());
    auto* seconds = MakeLabel(server, WizardTr::tr("secs of idling"));
    auto* serverGrid = new QGridLayout(server);
    serverGrid->addWidget(useRange_, 0, 0);
    serverGrid->addWidget(portFrom_, 0, 1);
    serverGrid->addWidget(to, 0, 2);
    serverGrid->addWidget(portTo_, 0, 3);
    serverGrid->addWidget(timeoutEnabled_, 1, 0);
    serverGrid->addWidget(timeout_, 1, 1);
    // Spans columns 2 and 3, so the text sits under both the "to" label and the second port field.
    serverGrid->addWidget(seconds, 1, 2, 1, 2);
    // Column 4 holds no widget and takes the spare width, which keeps the short fields together on
    // the left.
    serverGrid->setColumnStretch(4, 1);

    auto* advanced = new QGroupBox(WizardTr::tr("advanced server option ( expert only )"), this);
    advanced->setObjectName(QStringLiteral("IDC_STATIC_ADVANCED"));
    rolling_ = MakeCheckBox(advanced, kPasvIpRolling,
                            WizardTr::tr("IP rolling for PASV connections ( multi IP server )"));
    auto* advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addWidget(rolling_);

    auto* backButton = MakeButton(this, 2, WizardTr::tr("Back"));
    auto* nextButton = MakeButton(this, 1, WizardTr::tr("Next"));
    nextButton->setDefault(true);
    auto* cancelButton = MakeButton(this, 3, WizardTr::tr("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(backButton);
    buttons->addWidget(nextButton);
    buttons->addSpacing(12);
    buttons->addWidget(cancelButton);

    auto* right = new QVBoxLayout;
    right->addWidget(security);
    right->addWidget(server);
    right->addWidget(advanced);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    // The strip gets no stretch and stays at the top; the options column takes the extra width
    // when the page grows.
    layout->addWidget(MakePageStrip(this), 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    AttachTooltip(useRange_,
                  WizardTr::tr("If you need to specify the DATA connection port ranges , "
                               "please check this option ( mostly used when user is "
                               "restricted by Firewall )"));
    AttachTooltip(rolling_, WizardTr::tr("Do not check this option if your server has legal and "
                                         "illegal IPs at the same time "));
    AttachTooltip(checkData_,
                  WizardTr::tr("Check this option if you don't want the ftp server to "
                               "have passive connection with hosts with unknown IPs ( no "
                               "FXP with unauthorized IPs )"));
    AttachTooltip(after_, WizardTr::tr("If you wish to check client's IP range after the user logs "
                                       "in , please check this"));
    AttachTooltip(before_,
                  WizardTr::tr("If you wish to perform IP checking before any user logs in , "
                               "please check this"));

    // The signal is clicked, not toggled, because clicked does not fire on setChecked. Filling the
    // page in showValues therefore never counts as a pick by the user. The numbers 1 and 2 must
    // match those in showValues and values().
    connect(before_, &QRadioButton::clicked, this, [this] { model_.PickIpCheckMode(1); });
    connect(after_, &QRadioButton::clicked, this, [this] { model_.PickIpCheckMode(2); });
    connect(nextButton, &QPushButton::clicked, this, &CMoreOptionsDlg::next);
    connect(backButton, &QPushButton::clicked, this, &CMoreOptionsDlg::back);
    connect(cancelButton, &QPushButton::clicked, this, &CMoreOptionsDlg::cancel);

    // Runs after all the widgets exist, since showValues writes through their pointers.
    showValues(model_.Open());
}

// Mode 1 checks before_, mode 2 checks after_, and any other value leaves both clear. The number
// and port fields are plain text here, shown just as the model supplies them.
void CMoreOptionsDlg::showValues(const MoreOptionsValues& values) {
    // Both radio buttons clear is a state of its own: the user cannot reach it again.
    before_->setAutoExclusive(false);
    // While auto-exclusive is on, Qt ignores setChecked(false) on the checked button of a group.
    // Going from mode 1 to mode 0 would then leave before_ checked, so both buttons are released
    // before either is set.
    after_->setAutoExclusive(false);
    before_->setChecked(values.ipCheckMode == 1);
    after_->setChecked(values.ipCheckMode == 2);
    // Back on, so that a click on one button clears the other again.
    before_->setAutoExclusive(true);
    after_->setAutoExclusive(true);
    checkData_->setChecked(values.checkDataConnectionIp);
    useRange_->setChecked(values.useDataPortRange);
    portFrom_->setText(FromBytes(values.portFrom));
    portTo_->setText(FromBytes(values.portTo));
    timeoutEnabled_->setChecked(values.timeoutEnabled);
    timeout_->setText(FromBytes(values.timeoutSeconds));
    rolling_->setChecked(values.pasvIpRolling);
}

// Reads the widgets without judging them: text goes over as typed, even when the check box beside
// it is off. Checking it is left to the model in leaveBy().
MoreOptionsValues CMoreOptionsDlg::values() const {
    MoreOptionsValues values;
    // Neither button checked gives 0, the state showValues can display but a click cannot bring
    // back.
    values.ipCheckMode = before_->isChecked() ? 1 : (after_->isChecked() ? 2 : 0);
    values.checkDataConnectionIp = checkData_->isChecked();
    values.useDataPortRange = useRange_->isChecked();
    values.portFrom = ToBytes(portFrom_->text());
    values.portTo = ToBytes(portTo_->text());
    values.timeoutEnabled = timeoutEnabled_->isChecked();
    values.timeoutSeconds = ToBytes(timeout_->text());
    values.pasvIpRolling = rolling_->isChecked();
    return values;
}

void CMoreOptionsDlg::leaveBy(PageMove move) {
    // A warning about the range is shown and the page is left all the same.
    if (ShowNotices(this, model_.Leave(values()).notices)) return;
    leave(move);
}

void CMoreOptionsDlg::next() { leaveBy(PageMove::Next); }
void CMoreOptionsDlg::back() { leaveBy(PageMove::Back); }
void CMoreOptionsDlg::reject() { back(); }
// Does not go through leaveBy(), so unfinished or wrong fields cannot keep the user from quitting.
void CMoreOptionsDlg::cancel() { leave(PageMove::ExitProgram); }

}  // namespace ftpd
