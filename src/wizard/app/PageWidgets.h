#pragma once
#include <QString>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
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
// The left-hand picture of the design pages (bitmap 139).
QLabel* MakePageStrip(QWidget* parent);
// The picture of the welcome screen (bitmap 149).
QLabel* MakeWelcomePicture(QWidget* parent);

// The header of the welcome screen and of pages 3 and 4: the picture at the left and,
// beside it, a column the window fills with its paragraphs and controls.
struct PictureHeader {
    QHBoxLayout* row;    // goes into the window's layout
    QVBoxLayout* texts;  // takes the rest of the width
};
PictureHeader MakePictureHeader(QLabel* picture);
// One paragraph of such a header: wrapped, shown as written (some begin with blanks).
QLabel* MakeParagraph(QWidget* parent, const QString& name, const QString& text,
                      int minimumWidth = 0);

}  // namespace ftpd
