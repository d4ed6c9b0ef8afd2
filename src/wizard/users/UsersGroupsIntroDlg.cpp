/*
 * Lays out the wizard page that names the users file and leads to the user editor. Each button
 * gives the model what its command needs, such as the text of the path box or a prompts object.
 * present() then shows the outcome: the path, the notices and finally a change of page. exec()
 * adds one command of its own, which opens the page's file once the event loop is running.
 */
#include "wizard/users/UsersGroupsIntroDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "texts/Bytes.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/NoticeView.h"
#include "wizard/app/PageWidgets.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WizardContext.h"
#include "wizard/app/WizardTexts.h"
#include "wizard/users/UserFilePrompts.h"
#include "wizard/users/UsersIds.h"
#include "wizard/users/UsersTexts.h"

namespace ftpd {
namespace {

using Move = UsersGroupsIntroOutcome::Move;
using namespace UsersGroupsIntroIds;

constexpr int kTextWidth = 380;

// The folder is asked for once, when the page is built, and the model keeps working with that
// answer. With the context function set to return /srv/ftpd, for instance, the result does not
// depend on where the program was started.
std::optional<std::filesystem::path> FolderOf(const WizardContext& context) {
    if (!context.currentDirectory) return std::nullopt;  // the process's own, at each search
    return context.currentDirectory();
}

}  // namespace

CUsersGroupsIntroDlg::CUsersGroupsIntroDlg(WizardContext& context, QWidget* parent)
    : DesignPage(context, kDialog, parent), model_(context.state, FolderOf(context)) {
    setWindowTitle(UsersTr::tr("server configuration wizard - users and groups"));

    const PictureHeader top = MakePictureHeader(
        MakePageStrip(this),
        {{QStringLiteral("IDC_STATIC_INTRO"),
          UsersTr::tr(
              "SORREL FTP SERVER breaks the limitation of Windows sytems , it does not "
              "require Windows NT's security system and it can provide its own user and group "
              "security system .")},
         {QStringLiteral("IDC_STATIC_NOW"),
          UsersTr::tr(
              "Now you can add / delete / change users and groups for your FTP servers , and "
              "if you have already setup some users and groups you can skip this step and "
              "click the Next directly")}},
        8, kTextWidth);

    auto* pathLabel = MakeLabel(this, UsersTr::tr("Now using:"));
    path_ = MakeEdit(this, kPath, pathLabel);
    // Shown until the page opens and takes its own path (see exec()).
    path_->setText(FromBytes(context.state.userFilePath));
    auto* browse = MakeButton(this, kBrowse, QStringLiteral("..."));
    // The button shows only dots, which tell a screen reader nothing.
    browse->setAccessibleName(UsersTr::tr("Browse for a users file"));
    // Measured in the button's own font, with 28 pixels added around the dots.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 28);
    auto* setup = MakeButton(this, kSetup, UsersTr::tr("setup users and groups "));

    auto* next = MakeButton(this, kNext, UsersTr::tr("Next"));
    next->setDefault(true);
    auto* back = MakeButton(this, kBack, UsersTr::tr("Back"));
    auto* cancel = MakeButton(this, kCancel, UsersTr::tr("Cancel"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(browse);

    auto* setupRow = new QHBoxLayout;
    setupRow->addStretch(1);
    setupRow->addWidget(setup);

    top.texts->addStretch(1);
    top.texts->addLayout(pathRow);
    top.texts->addLayout(setupRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(next);
    buttons->addSpacing(12);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top.row, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Follows the page from top to bottom and left to right. Next is created before Back, so the
    // order of creation would visit those two the wrong way round.
    setTabOrder(path_, browse);
    setTabOrder(browse, setup);
    setTabOrder(setup, back);
    setTabOrder(back, next);
    setTabOrder(next, cancel);

    connect(browse, &QPushButton::clicked, this, [this] {
        UserFilePrompts prompts(this);
        present(model_.Browse(prompts));
    });
    connect(setup, &QPushButton::clicked, this, [this] {
        UserFilePrompts prompts(this);
        const UsersGroupsIntroOutcome outcome = model_.SetupUsersAndGroups(pathBox(), prompts);
        present(outcome);
        // The editor opens only after present() has shown the path and notices, and only if the
        // model asks for it. Inside the constructor the parameter hides the member function
        // context(), hence the explicit this.
        if (outcome.openUserManager) this->context().views.openUserEditor(this->context(), this);
    });
    connect(next, &QPushButton::clicked, this, [this] { present(model_.Next(pathBox())); });
    connect(back, &QPushButton::clicked, this, [this] { present(model_.Back(pathBox())); });
    // Cancel does not read the path box, so text typed there is not handed to the model.
    connect(cancel, &QPushButton::clicked, this, [this] { present(model_.Cancel()); });
}

// The timer can fire only once DesignPage::exec() runs the event loop, and it is dropped if the
// page is destroyed first. A page that is shown without exec() does not run Open() and keeps the
// path set in the constructor.
int CUsersGroupsIntroDlg::exec() {
    // Opening may ask for a users file (message 140): once the page is on screen, so that
    // the message stands over the page it belongs to.
    QTimer::singleShot(0, this, [this] {
        UserFilePrompts prompts(this);
        present(model_.Open(prompts));
    });
    return DesignPage::exec();
}

// Dismissing the page counts as Back. The base class is not called, so the page stays if the
// model's outcome says Stay.
void CUsersGroupsIntroDlg::reject() { present(model_.Back(pathBox())); }

std::string CUsersGroupsIntroDlg::pathBox() const { return ToBytes(path_->text()); }

// The path is updated before the notices, so that they appear over the current text. Leaving comes
// last, after the notices have been shown.
void CUsersGroupsIntroDlg::present(const UsersGroupsIntroOutcome& outcome) {
    if (outcome.showPath) path_->setText(FromBytes(model_.path()));
    ShowNotices(this, outcome.notices, UsersNoticeIcon);
    // A path the paths cannot hold: the box is for correcting it.
    if (outcome.Find<FormatProblem>()) {
        path_->setFocus(Qt::OtherFocusReason);
        path_->selectAll();
    }
    // Each move is listed without a default, which lets a compiler warn when a new one is not
    // handled here.
    switch (outcome.move) {
    case Move::Stay: return;
    case Move::NextPage: leave(PageMove::Next); return;
    case Move::PreviousPage: leave(PageMove::Back); return;
    case Move::EndProgram: leave(PageMove::ExitProgram); return;
    }
}

}  // namespace ftpd
