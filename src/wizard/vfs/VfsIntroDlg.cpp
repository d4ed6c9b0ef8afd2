/*
 * Builds the page's two texts and four buttons, lays them out and turns clicks into model
 * decisions. Cancel, Back and Next each ask the model for an outcome, and present alone acts on it
 * by showing the notices and then leaving the page if they allow it. The editor button stays
 * outside that path: it runs a nested dialog and returns to this page.
 */
#include "wizard/vfs/VfsIntroDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wizard/app/ControlIds.h"
#include "wizard/app/NoticeView.h"
#include "wizard/app/PageWidgets.h"
#include "wizard/app/WizardContext.h"
#include "wizard/vfs/VfsEditorDlg.h"
#include "wizard/vfs/VfsIds.h"
#include "wizard/vfs/VfsTexts.h"

namespace ftpd {
namespace {

using namespace VfsIntroIds;

}  // namespace

CVfsIntroDlg::CVfsIntroDlg(WizardContext& context, QWidget* parent)
    : DesignPage(context, kDialog, parent), model_(context.state) {
    setWindowTitle(VfsTr::tr("server configuration wizard - virtual file system", "page"));

    const PictureHeader body = MakePictureHeader(
        MakePageStrip(this),
        {{QStringLiteral("VfsIntroText"),
          VfsTr::tr(
              "     SORREL FTP SERVER has built in virtual file system that can mount multiple "
              "disk drives or directories in different drives into a single view of virtual "
              "file system , which can make your FTP server more organized and more secured .")},
         {QStringLiteral("VfsRootText"),
          VfsTr::tr("      Now you have set the root directory of your virtual file system with "
                    "default permissions , if you wish to configure it or add more mount points "
                    "please click the following button")}},
        8);
    auto* editor = MakeButton(this, kSetup, VfsTr::tr("setup my virtual file system"));
    editor->setAutoDefault(true);  // Enter opens the editor while the button has the focus

    auto* cancel = MakeButton(this, kCancel, VfsTr::tr("Cancel", "page"));
    auto* back = MakeButton(this, kBack, VfsTr::tr("Back"));
    auto* nextButton = MakeButton(this, kNext, VfsTr::tr("Next"));
    // Enter presses Next while no auto-default button has the focus.
    nextButton->setDefault(true);

    connect(editor, &QPushButton::clicked, this, &CVfsIntroDlg::openEditor);
    connect(cancel, &QPushButton::clicked, this, [this] { present(model_.Cancel()); });
    connect(back, &QPushButton::clicked, this, [this] { present(model_.Back()); });
    connect(nextButton, &QPushButton::clicked, this, &CVfsIntroDlg::next);

    auto* editorRow = new QHBoxLayout;
    editorRow->addStretch();
    editorRow->addWidget(editor);
    editorRow->addStretch();
    body.texts->addSpacing(12);
    body.texts->addLayout(editorRow);
    body.texts->addStretch(1);

    auto* buttons = new QHBoxLayout;
    // This page's own order, unlike the other pages: Cancel, Back, Next at the bottom right.
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addSpacing(12);
    buttons->addWidget(back);
    buttons->addWidget(nextButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body.row, 1);
    layout->addLayout(buttons);

    // Each call places its second widget after its first, so the three form one chain in the order
    // editor, Cancel, Back, Next only when made in this sequence.
    setTabOrder(editor, cancel);
    setTabOrder(cancel, back);
    setTabOrder(back, nextButton);
    nextButton->setFocus();  // Enter goes on to the finishing page
}

void CVfsIntroDlg::showEvent(QShowEvent* event) {
    DesignPage::showEvent(event);
    raise();
    activateWindow();
}

// The base reject is not called, so Escape does not simply close the dialog: the model's Next
// outcome and its notices still decide whether the page is left.
void CVfsIntroDlg::reject() { next(); }

void CVfsIntroDlg::next() { present(model_.Next()); }

// When ShowNotices returns true the move is dropped and the page stays as it is; the next click
// asks the model afresh.
void CVfsIntroDlg::present(const VfsIntroModel::Outcome& outcome) {
    if (!ShowNotices(this, outcome.notices)) leave(outcome.move);
}

// The editor works on this page's context and lives only for the call, since exec returns once it
// is closed. File mode is not set here, unlike in RegisterVfsViews.
void CVfsIntroDlg::openEditor() {
    CVfsEditorDlg editor(context(), this);
    editor.exec();
}

}  // namespace ftpd
