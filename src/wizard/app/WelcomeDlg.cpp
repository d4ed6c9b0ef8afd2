#include "wizard/app/WelcomeDlg.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "texts/Bytes.h"
#include "wizard/app/AboutDlg.h"
#include "wizard/app/Artwork.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/DesignLoop.h"
#include "wizard/app/NoticeView.h"
#include "wizard/app/PageWidgets.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Translate.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WizardContext.h"
#include "wizard/app/WizardTexts.h"

namespace ftpd {
namespace {

// The folder label's minimum width, also handed to the picture header so that both texts are laid
// out to one measure.
constexpr int kTextWidth = 360;

}  // namespace

CWelcomeDlg::CWelcomeDlg(WizardContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(DialogName(WelcomeIds::kDialog));
    setWindowTitle(WizardTr::tr("Welcome to the SORREL FTP SERVER configuration wizard"));
    setWindowIcon(Artwork::ProgramIcon());

    const PictureHeader top = MakePictureHeader(
        MakeWelcomePicture(this),
        {{QStringLiteral("IDC_STATIC_INTRO"),
          WizardTr::tr(
              "SORREL FTPD is a high performance , full featured FTP server software , now you "
              "can use this configuration wizard to design and maintain your FTP server "
              "definition files .")},
         {QStringLiteral("IDC_STATIC_BEFORE"),
          WizardTr::tr(
              "Before you can use your FTP server , you have to design your FTP server by this "
              "configuration wizard")}},
        0, kTextWidth);

    auto* group = new QGroupBox(WizardTr::tr("What do you wish to do now ..."), this);
    group->setObjectName(QStringLiteral("IDC_STATIC_ACTIONS"));
    auto* design = MakeButton(group, WelcomeIds::kDesign, WizardTr::tr("Design a FTP server"));
    auto* users =
        MakeButton(group, WelcomeIds::kEditUsers, WizardTr::tr("Edit User and Group file"));
    auto* vfs =
        MakeButton(group, WelcomeIds::kEditVfs, WizardTr::tr("Edit Virtual File System file"));
    auto* groupLayout = new QVBoxLayout(group);
    for (auto* button : {design, users, vfs}) groupLayout->addWidget(button);

    top.texts->addWidget(group);
    top.texts->addStretch(1);

    // Every file goes to the current folder: say which one, and let the user change it.
    folder_ = new QLabel(this);
    folder_->setObjectName(QStringLiteral("FolderLabel"));
    folder_->setWordWrap(true);
    // A folder name is free text: with the label's automatic format, a name holding something like
    // "<b>" could be taken for markup.
    folder_->setTextFormat(Qt::PlainText);
    folder_->setMinimumWidth(kTextWidth);
    auto* changeFolderButton = new QPushButton(WizardTr::tr("Change folder..."), this);
    changeFolderButton->setObjectName(QStringLiteral("ChangeFolderButton"));
    changeFolderButton->setAccessibleName(WizardTr::tr("Change folder..."));
    // Push buttons in a dialog are auto-default, so with the focus here Enter would open the
    // chooser instead of pressing the default button.
    changeFolderButton->setAutoDefault(false);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(changeFolderButton, 0, Qt::AlignTop);

    // The About box has no place of its own on this screen; a desktop user finds it next
    // to Exit, and in the window's context menu.
    auto* about = new QPushButton(AboutMenuText(), this);
    about->setObjectName(QStringLiteral("AboutButton"));
    // The menu text carries a mnemonic mark that should not be read out: "wizard(&A)..." becomes
    // "wizard(A)...".
    about->setAccessibleName(about->text().remove(QLatin1Char('&')));
    about->setAutoDefault(false);
    auto* exitButton = new QPushButton(WizardTr::tr("Exit"), this);
    SetControlId(exitButton, WelcomeIds::kExit, exitButton->text());
    exitButton->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(about);
    bottom->addStretch(1);
    bottom->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top.row);
    layout->addLayout(folderRow);
    layout->addLayout(bottom);
    // Ties the dialog's minimum size to the layout's, so the user cannot shrink it until the texts
    // are cut off.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto* aboutAction = new QAction(AboutMenuText(), this);
    addAction(aboutAction);
    // With this policy Qt builds the context menu from the widget's own actions, here the About
    // action added above.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(design, &QPushButton::clicked, this, &CWelcomeDlg::designServer);
    connect(users, &QPushButton::clicked, this, &CWelcomeDlg::editUserAndGroup);
    connect(vfs, &QPushButton::clicked, this, &CWelcomeDlg::editVirtualFiles);
    connect(about, &QPushButton::clicked, this, [this] { ShowAboutBox(this); });
    connect(aboutAction, &QAction::triggered, this, [this] { ShowAboutBox(this); });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(changeFolderButton, &QPushButton::clicked, this, &CWelcomeDlg::changeFolder);
    // Writes through folder_, so it has to come after the label is made; it shows the origin
    // already stored in the context.
    showFolder();
    exitButton->setFocus();
}

void CWelcomeDlg::refreshFolder() {
    // Only Here and NoServer can turn into each other; Service and Chosen come back unchanged. The
    // result is stored before showFolder, which picks its sentence by it.
    context_.folderOrigin =
        RefreshFolderOrigin(context_.folderOrigin, context_.currentDirectory());
    showFolder();
}

void CWelcomeDlg::showFolder() {
    // CurrentDirectory gives an empty path when the folder cannot be read, and the sentence then
    // shows no name.
    const QString folder = FromBytes(context_.currentDirectory().string());
    // Each origin has its case and there is no default: a new enumerator needs a sentence here, or
    // the label would keep its old text.
    switch (context_.folderOrigin) {
    case FolderOrigin::Here:
    case FolderOrigin::Chosen:
        folder_->setText(WizardTr::tr("Files are read and written in %1").arg(folder));
        break;
    case FolderOrigin::Service:
        folder_->setText(WizardTr::tr("Files are read and written in %1, the folder of the FTP "
                                      "server the TaskKeeper service starts")
                             .arg(folder));
        break;
    case FolderOrigin::NoServer:
        folder_->setText(
            WizardTr::tr("This folder holds no FTP server files: files would be written "
                         "in %1. Choose the FTP server's folder with “Change folder”.")
                .arg(folder));
        break;
    }
}

void CWelcomeDlg::changeFolder() {
    const auto chosen = Prompts::Folder(this, WizardTr::tr("Choose the FTP server's folder"),
                                        FromBytes(context_.currentDirectory().string()));
    // A cancelled chooser leaves the folder, its origin and the label as they were.
    if (!chosen) return;
    // The folder is entered before the origin is touched, so after a failure the label still
    // describes the folder in use.
    if (!context_.changeDirectory(ToBytes(*chosen))) {
        Prompts::Message(this, ErrorCaption(),
                         WizardTr::tr("The folder “%1” cannot be entered.").arg(*chosen));
        return;
    }
    // Set whether or not the folder holds server files; from then on RefreshFolderOrigin leaves it
    // alone, and the "no FTP server files" sentence does not return.
    context_.folderOrigin = FolderOrigin::Chosen;
    showFolder();
}

void CWelcomeDlg::designServer() {
    // A new design proposes its own files again; page 1 may start it from a definition.
    context_.state.designSource.clear();
    RunDesignSequence(context_, this);
    refreshFolder();
}

void CWelcomeDlg::editUserAndGroup() {
    // The action is made anew from the state and the current folder on each click, so a folder
    // changed in between counts. The editor gets only the context, hence the files must be settled
    // before it opens.
    if (settleFiles(EditAction::EditUsers(context_.state, context_.currentDirectory())))
        context_.views.openUserEditor(context_, this);
    // Runs after a cancelled action too, which is harmless: the origin is only worked out again
    // from what the folder now holds.
    refreshFolder();
}

void CWelcomeDlg::editVirtualFiles() {
    if (settleFiles(EditAction::EditVfs(context_.state, context_.currentDirectory())))
        context_.views.openVfsEditor(context_, this);
    refreshFolder();
}

bool CWelcomeDlg::settleFiles(EditAction action) {
    for (const DataFileKind kind : action.steps()) {
        const auto outcome = action.Locate(kind);
        if (!outcome.mustChoose) continue;
        ShowNotices(this, outcome.notices);
        const auto chosen = Prompts::OpenFile(this, ChoiceOf(kind, FromBytes(action.PathOf(kind))));
        const auto taken =
            action.Chosen(kind, chosen ? std::optional(ToBytes(*chosen)) : std::nullopt);
        ShowNotices(this, taken.notices);
        if (!taken.accepted) return false;
    }
    return true;
}

}  // namespace ftpd
