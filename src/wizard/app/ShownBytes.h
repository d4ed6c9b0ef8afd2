#pragma once
#include <QtCore/qnamespace.h>
#include <string>

class QComboBox;
class QLineEdit;

namespace ftpd {

// The role under which the views' list models give an entry's own bytes.
inline constexpr int kBytesRole = Qt::UserRole;

// A text box keeps the bytes it was given: taken back unchanged, they are the original
// bytes, even when the locale could not decode them for the screen (a path or a name in
// another encoding survives being shown and stored again).
void ShowBytes(QLineEdit* edit, const std::string& bytes);
std::string TakeBytes(const QLineEdit* edit);
// The text of an editable combo box: its entry's own bytes while the text is that entry's,
// else what its line edit keeps.
std::string ComboBytes(const QComboBox* box);

}  // namespace ftpd
