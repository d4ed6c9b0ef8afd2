/*
 * Steps a number that is held only as text in the line edit: no separate value is stored, so
 * stepBy and stepEnabled parse the text anew. The range bounds the arrows and not the typing,
 * since validate accepts everything.
 */
#include "wizard/users/UnsignedSpinBox.h"

#include <QLineEdit>
#include <algorithm>
#include <optional>

namespace ftpd {
namespace {

// Empty text, letters or a value above 4294967295 give nullopt. The result is 64 bits wide so that
// callers can add steps to it without wrapping.
std::optional<std::int64_t> Number(const QString& text) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

}  // namespace

UnsignedSpinBox::UnsignedSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setAccelerated(true);
}

void UnsignedSpinBox::SetRange(std::uint32_t minimum, std::uint32_t maximum) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, because std::clamp in stepBy needs a low bound
    // that does not exceed the high one.
    maximum_ = std::max(minimum, maximum);
    update();
}

QString UnsignedSpinBox::Text() const { return lineEdit()->text(); }

void UnsignedSpinBox::SetText(const QString& text) {
    lineEdit()->setText(text);
    update();
}

void UnsignedSpinBox::stepBy(int steps) {
    // A box that does not hold a number starts from the bottom of the range.
    const std::int64_t current = Number(Text()).value_or(minimum_);
    // With a range of 1 to 5000, a typed 9000 stepped down once gives 5000, and an empty box
    // stepped up once gives 2.
    const std::int64_t next = std::clamp<std::int64_t>(current + steps, minimum_, maximum_);
    SetText(QString::number(next));
    lineEdit()->selectAll();
}

QValidator::State UnsignedSpinBox::validate(QString&, int&) const { return QValidator::Acceptable; }

QSize UnsignedSpinBox::sizeHint() const {
    QSize size = QAbstractSpinBox::sizeHint();
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("4294967295"));
    size.setWidth(std::max(size.width(), digits + fontMetrics().height() * 2));
    return size;
}

QAbstractSpinBox::StepEnabled UnsignedSpinBox::stepEnabled() const {
    if (!isEnabled() || isReadOnly()) return StepNone;
    const std::optional<std::int64_t> value = Number(Text());
    if (!value) return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (*value < maximum_) enabled |= StepUpEnabled;
    if (*value > minimum_) enabled |= StepDownEnabled;
    return enabled;
}

}  // namespace ftpd
