/*
 * Carries raw bytes through Qt text boxes by storing them, beside the text they decode to, as
 * dynamic properties of the line edit; reading back compares the box's text with the stored one to
 * choose between the stored bytes and a fresh encoding.
 */
#include "wizard/app/ShownBytes.h"

#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include "texts/Bytes.h"

namespace ftpd {
namespace {

constexpr const char* kShownText = "ftpdShownText";
constexpr const char* kShownBytes = "ftpdShownBytes";

std::string FromByteArray(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

void ShowBytes(QLineEdit* edit, const std::string& bytes) {
    const QString text = FromBytes(bytes);
    // Kept before the text changes, so that a slot reading the box on the change sees them.
    edit->setProperty(kShownText, text);
    edit->setProperty(kShownBytes, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    edit->setText(text);
}

std::string TakeBytes(const QLineEdit* edit) {
    const QVariant shown = edit->property(kShownText);
    // A box ShowBytes never filled has no such property, so its text is simply encoded.
    if (shown.isValid() && edit->text() == shown.toString())
        return FromByteArray(edit->property(kShownBytes).toByteArray());
    return ToBytes(edit->text());
}

std::string ComboBytes(const QComboBox* box) {
    const int index = box->currentIndex();
    // Typing can leave the index on an entry whose text no longer matches, so both are compared.
    if (index >= 0 && box->itemText(index) == box->currentText())
        return FromByteArray(box->itemData(index, kBytesRole).toByteArray());
    return TakeBytes(box->lineEdit());
}

}  // namespace ftpd
