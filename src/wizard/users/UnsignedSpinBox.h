#pragma once
#include <QAbstractSpinBox>
#include <cstdint>

namespace ftpd {

// A number box with its spin button. The box takes any text (the dialog checks it when it
// takes the values), so a number above the spin range can be typed; the arrows step
// within the range.
class UnsignedSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit UnsignedSpinBox(QWidget* parent = nullptr);

    void SetRange(std::uint32_t minimum, std::uint32_t maximum);
    std::uint32_t Minimum() const { return minimum_; }
    std::uint32_t Maximum() const { return maximum_; }

    QString Text() const;
    void SetText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    std::uint32_t minimum_ = 0;
    std::uint32_t maximum_ = 0xFFFFFFFFu;
};

}  // namespace ftpd
