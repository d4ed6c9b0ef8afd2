#include "wizard/app/PageWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "wizard/app/Artwork.h"
#include "wizard/app/ControlIds.h"

namespace ftpd {

QLabel* MakeLabel(QWidget* parent, const QString& text, int controlId) {
    auto* label = new QLabel(text, parent);
    // Texts are shown as written: no mnemonics, no rich text.
    label->setTextFormat(Qt::PlainText);
    if (controlId != 0) SetControlId(label, controlId, text);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, int controlId, QLabel* label) {
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, controlId);
    if (label != nullptr) LabelControl(label, edit);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, int controlId, const QString& text) {
    auto* button = new QPushButton(text, parent);
    // Named as a label names its box: no mnemonic marks, no blanks around.
    QString name = text;
    SetControlId(button, controlId, name.remove(QLatin1Char('&')).trimmed());
    button->setAutoDefault(false);
    return button;
}

QPushButton* MakeBrowseButton(QWidget* parent, int controlId, const QString& accessibleName) {
    auto* button = MakeButton(parent, controlId, QStringLiteral("..."));
    button->setAccessibleName(accessibleName);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, int controlId, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    SetControlId(box, controlId, text);
    return box;
}

QRadioButton* MakeRadioButton(QWidget* parent, int controlId, const QString& text) {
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

}  // namespace ftpd
