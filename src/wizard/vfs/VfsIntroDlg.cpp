#include "wizard/vfs/VfsIntroDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wizard/app/Artwork.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/PageWidgets.h"
#include "wizard/app/WizardContext.h"
#include "wizard/vfs/VfsEditorDlg.h"
#include "wizard/vfs/VfsTexts.h"

namespace ftpd {
namespace {

constexpr int kDialogId = 136;

QLabel* Text(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);  // the English texts begin with blanks, kept
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

CVfsIntroDlg::CVfsIntroDlg(WizardContext& context, QWidget* parent)
    : DesignPage(context, kDialogId, parent), model_(context.state) {
    setWindowTitle(VfsTr::tr("server configuration wizard - virtual file system", "page"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("IDB_139"));
    picture->setPixmap(Artwork::PageStrip());
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* about = Text(
        VfsTr::tr(
            "     SORREL FTP SERVER has built in virtual file system that can mount multiple "
            "disk drives or directories in different drives into a single view of virtual file "
            "system , which can make your FTP server more organized and more secured ."),
        this, "VfsIntroText");
    auto* now = Text(
        VfsTr::tr(
            "      Now you have set the root directory of your virtual file system with default "
            "permissions , if you wish to configure it or add more mount points please click "
            "the following button"),
        this, "VfsRootText");
    auto* editor = MakeButton(this, 1006, VfsTr::tr("setup my virtual file system"));
    editor->setAutoDefault(true);  // Enter opens the editor while the button has the focus

    auto* cancel = MakeButton(this, 1038, VfsTr::tr("Cancel", "page"));
    auto* back = MakeButton(this, 3, VfsTr::tr("Back"));
    auto* nextButton = MakeButton(this, 2, VfsTr::tr("Next"));
    nextButton->setDefault(true);

    connect(editor, &QPushButton::clicked, this, &CVfsIntroDlg::openEditor);
    connect(cancel, &QPushButton::clicked, this, [this] { leave(model_.Cancel()); });
    connect(back, &QPushButton::clicked, this, [this] { leave(model_.Back()); });
    connect(nextButton, &QPushButton::clicked, this, &CVfsIntroDlg::next);

    auto* editorRow = new QHBoxLayout;
    editorRow->addStretch();
    editorRow->addWidget(editor);
    editorRow->addStretch();
    auto* texts = new QVBoxLayout;
    texts->addWidget(about);
    texts->addSpacing(8);
    texts->addWidget(now);
    texts->addSpacing(12);
    texts->addLayout(editorRow);
    texts->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    // The order of every page: Back, Next, then Cancel apart.
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(nextButton);
    buttons->addSpacing(12);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    setTabOrder(editor, back);
    setTabOrder(back, nextButton);
    setTabOrder(nextButton, cancel);
    nextButton->setFocus();  // Enter goes on to the finishing page
}

void CVfsIntroDlg::showEvent(QShowEvent* event) {
    DesignPage::showEvent(event);
    raise();
    activateWindow();
}

void CVfsIntroDlg::reject() { next(); }

void CVfsIntroDlg::next() { leave(model_.Next()); }

void CVfsIntroDlg::openEditor() {
    CVfsEditorDlg editor(context(), this);
    editor.exec();
}

}  // namespace ftpd
