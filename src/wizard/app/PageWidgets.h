#pragma once
#include <QString>
#include <initializer_list>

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
// beside it, a column of paragraphs (wrapped, shown as written: some begin with blanks),
// `gap` pixels apart, each at least `minimumWidth` wide; the window adds its controls below.
struct Paragraph {
    QString name;  // object name
    QString text;
};
struct PictureHeader {
    QHBoxLayout* row;    // goes into the window's layout
    QVBoxLayout* texts;  // takes the rest of the width
};
PictureHeader MakePictureHeader(QLabel* picture, std::initializer_list<Paragraph> paragraphs,
                                int gap = 0, int minimumWidth = 0);

}  // namespace ftpd
