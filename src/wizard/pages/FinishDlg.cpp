#include "wizard/pages/FinishDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/LocateDataFile.h"
#include "texts/Bytes.h"
#include "wizard/app/NoticeView.h"
#include "wizard/app/PageWidgets.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/Translate.h"
#include "wizard/app/WizardContext.h"
#include "wizard/app/WizardTexts.h"
#include "wizard/users/UsersTexts.h"

namespace ftpd {

using namespace FinishIds;

CFinishDlg::CFinishDlg(WizardContext& context, QWidget* parent)
    : DesignPage(context, 135, parent), model_(context.state, context.currentDirectory()) {
    setWindowTitle(WizardTr::tr("server configuration wizard - finishing the setup"));

    auto* intro = MakeLabel(
        this, WizardTr::tr("Congratulation ! you are about to finish the SORREL FTP SERVER "
                           "configuration wizard , please enter the desired names for the 4 "
                           "configuration files , and please save them into the SORREL FTP SERVER "
                           "program directory ."));
    intro->setObjectName(QStringLiteral("IDC_STATIC_CONGRATULATION"));
    intro->setWordWrap(true);

    auto* group = new QGroupBox(WizardTr::tr("Save file names as ..."), this);
    group->setObjectName(QStringLiteral("IDC_STATIC_SAVE"));
    auto* grid = new QGridLayout(group);
    // Each file takes two grid rows: the label at row * 2 across both columns, the field and its
    // button below, so row 3 fills grid rows 6 and 7. The edit parameter refers to the member
    // pointer, which is how definition_ and the other fields get set.
    const auto fileRow = [&](int row, const char* label, int editId, int buttonId, QLineEdit*& edit,
                             DataFileKind kind) {
        auto* text = MakeLabel(group, WizardTr::tr(label));
        edit = MakeEdit(group, editId, text);
        edit->setMinimumWidth(320);
        auto* browse = MakeBrowseButton(group, buttonId, text->text());
        grid->addWidget(text, row * 2, 0, 1, 2);
        grid->addWidget(edit, row * 2 + 1, 0);
        grid->addWidget(browse, row * 2 + 1, 1);
        QLineEdit* box = edit;
        // The slot runs long after fileRow has returned, so it captures the pointer and the kind
        // by value.
        connect(browse, &QPushButton::clicked, this, [this, box, kind] { choose(box, kind); });
    };
    // QT_TRANSLATE_NOOP only marks the literal for extraction; the translation happens at
    // tr(label) inside fileRow.
    fileRow(0, QT_TRANSLATE_NOOP("WizardTr", "server configuration file *.ftpd:"), kDefinitionFile,
            kDefinitionBrowse, definition_, DataFileKind::Definition);
    fileRow(1, QT_TRANSLATE_NOOP("WizardTr", "virtual file system configuration file *.vfs:"),
            kVfsFile, kVfsBrowse, vfs_, DataFileKind::Vfs);
    fileRow(2, QT_TRANSLATE_NOOP("WizardTr", "users and groups configuration file *.user"),
            kUserFile, kUserBrowse, user_, DataFileKind::Users);
    fileRow(3, QT_TRANSLATE_NOOP("WizardTr", "IP allowing definition file *.allow"), kAllowFile,
            kAllowBrowse, allow_, DataFileKind::Allow);
    grid->setColumnStretch(0, 1);

    start_ = MakeCheckBox(this, kStartWithServer,
                          WizardTr::tr("start this server when launching SORREL FTPD"));

    auto* backButton = MakeButton(this, 2, WizardTr::tr("Back"));
    auto* finishButton = MakeButton(this, 1, WizardTr::tr("Finish"));
    finishButton->setDefault(true);
    auto* cancelButton = MakeButton(this, kCancel, WizardTr::tr("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(backButton);
    buttons->addWidget(finishButton);
    buttons->addSpacing(12);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(group);
    layout->addWidget(start_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(finishButton, &QPushButton::clicked, this, &CFinishDlg::finish);
    connect(backButton, &QPushButton::clicked, this, &CFinishDlg::back);
    connect(cancelButton, &QPushButton::clicked, this, &CFinishDlg::cancel);

    // Has to follow the fileRow calls and start_, because showValues writes through those
    // pointers.
    showValues(model_.Open());
}

void CFinishDlg::showValues(const FinishValues& values) {
    definition_->setText(FromBytes(values.definitionFilePath));
    vfs_->setText(FromBytes(values.vfsFilePath));
    user_->setText(FromBytes(values.userFilePath));
    allow_->setText(FromBytes(values.allowFilePath));
    start_->setChecked(values.startWithServer);
}

FinishValues CFinishDlg::values() const {
    // Filled by position: definition, vfs, user, allow, then the start flag. All four paths are
    // converted alike, so a swapped pair is easy to miss.
    return {ToBytes(definition_->text()), ToBytes(vfs_->text()), ToBytes(user_->text()),
            ToBytes(allow_->text()), start_->isChecked()};
}

void CFinishDlg::choose(QLineEdit* box, DataFileKind kind) {
    const auto chosen = Prompts::SaveFile(this, ChoiceOf(kind, box->text()));
    if (!chosen) return;
    // The field shows the path the model returns for this kind, not the raw choice. A dismissed
    // chooser never gets this far and leaves the old text.
    box->setText(FromBytes(model_.ChosenWithChooser(kind, ToBytes(*chosen))));
}

void CFinishDlg::finish() {
    // The chooser asks before replacing a file; a name the page proposed must too.
    if (model_.WouldReplaceProposedDefinition(values()) &&
        Prompts::Choose(
            this, WarningCaption(),
            WizardTr::tr("%1 already exists.\nDo you want to replace it?").arg(definition_->text()),
            {WizardTr::tr("Replace"), WizardTr::tr("Cancel")}) != 0) {
        definition_->setFocus();
        return;
    }
    const auto outcome = model_.Finish(values());
    ShowNotices(this, outcome.notices);
    if (outcome.done) leave(PageMove::EndSequence);
}

void CFinishDlg::back() {
    if (ShowNotices(this, model_.Back(values()).notices)) return;
    leave(PageMove::Back);
}

// Takes the same path as the Back button, so a field problem also stops Esc.
void CFinishDlg::reject() { back(); }
void CFinishDlg::cancel() { leave(PageMove::EndSequence); }

}  // namespace ftpd
