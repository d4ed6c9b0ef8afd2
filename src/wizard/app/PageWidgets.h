#pragma once
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ftpd {

// Small builders that give every control its object name and accessible name at birth,
// so a dialog creating them in reading order gets its tab order and names right.
QLabel* MakeLabel(QWidget* parent, const QString& text, int controlId = 0);
QLineEdit* MakeEdit(QWidget* parent, int controlId, QLabel* label = nullptr);
QPushButton* MakeButton(QWidget* parent, int controlId, const QString& text);
// A small "..." button that opens a chooser; `accessibleName` says which.
QPushButton* MakeBrowseButton(QWidget* parent, int controlId, const QString& accessibleName);
QCheckBox* MakeCheckBox(QWidget* parent, int controlId, const QString& text);
QRadioButton* MakeRadioButton(QWidget* parent, int controlId, const QString& text);
// The left-hand picture of pages 1 and 2 (bitmap 139).
QLabel* MakePageStrip(QWidget* parent);

}  // namespace ftpd
