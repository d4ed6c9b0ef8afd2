/*
 * Creates the controls and picture labels from which the windows are put together. Each builder
 * parents the new widget, which then owns it, and sets its object name through SetControlId or
 * directly. MakePictureHeader combines a picture and several labels into a layout that the caller
 * still has to place.
 */
#include "wizard/app/PageWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "wizard/app/Artwork.h"
#include "wizard/app/ControlIds.h"

namespace ftpd {

QLabel* MakeLabel(QWidget* parent, const QString& text, int controlId) {
    auto* label = new QLabel(text, parent);
    // Texts are shown as written: no mnemonics, no rich text.
    label->setTextFormat(Qt::PlainText);
    // Zero means no control id: the label stays unnamed until the caller names it, as
    // MakePictureHeader does.
    if (controlId != 0) SetControlId(label, controlId, text);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, int controlId, QLabel* label) {
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, controlId);
    // SetControlId set only the object name; the accessible name comes from the label. Without a
    // label the caller has to supply it.
    if (label != nullptr) LabelControl(label, edit);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, int controlId, const QString& text) {
    auto* button = new QPushButton(text, parent);
    // Named as a label names its box: no mnemonic marks, no blanks around.
    QString name = text;
    // The removal works on the copy, so the button still shows its mnemonic: "&Next" is read out
    // as "Next".
    SetControlId(button, controlId, name.remove(QLatin1Char('&')).trimmed());
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press one
    // of them. With this off, a dialog chooses its default button explicitly.
    button->setAutoDefault(false);
    return button;
}

QPushButton* MakeBrowseButton(QWidget* parent, int controlId, const QString& accessibleName) {
    auto* button = MakeButton(parent, controlId, QStringLiteral("..."));
    // Must follow MakeButton, which has just named the button "...", a name that says nothing when
    // read out.
    button->setAccessibleName(accessibleName);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Three times the width of the dots, so the button grows with the font.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, int controlId, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    SetControlId(box, controlId, text);
    return box;
}

QRadioButton* MakeRadioButton(QWidget* parent, int controlId, const QString& text) {
    // Radio buttons with the same parent exclude one another by default, so `parent` also decides
    // the group.
    auto* radio = new QRadioButton(text, parent);
    SetControlId(radio, controlId, text);
    return radio;
}

QLabel* MakePageStrip(QWidget* parent) {
    auto* strip = new QLabel(parent);
    strip->setObjectName(QStringLiteral("IDB_139"));
    strip->setPixmap(Artwork::PageStrip());
    strip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return strip;
}

QLabel* MakeWelcomePicture(QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("IDB_149"));
    picture->setPixmap(Artwork::WelcomePicture());
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return picture;
}

// The picture must already have its parent, which also becomes the parent of the labels. The row
// owns the text column, but the row itself has no owner until the caller adds it to a layout.
PictureHeader MakePictureHeader(QLabel* picture, std::initializer_list<Paragraph> paragraphs,
                                int gap, int minimumWidth) {
    PictureHeader header{new QHBoxLayout, new QVBoxLayout};
    header.row->addWidget(picture, 0, Qt::AlignTop);
    header.row->addLayout(header.texts, 1);
    QWidget* parent = picture->parentWidget();
    bool first = true;
    for (const Paragraph& paragraph : paragraphs) {
        // The gap goes between paragraphs only: three paragraphs with a gap of 8 get two spacings,
        // none above the first.
        if (!first && gap > 0) header.texts->addSpacing(gap);
        first = false;
        auto* label = MakeLabel(parent, paragraph.text);
        label->setObjectName(paragraph.name);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (minimumWidth > 0) label->setMinimumWidth(minimumWidth);
        header.texts->addWidget(label);
    }
    return header;
}

}  // namespace ftpd
