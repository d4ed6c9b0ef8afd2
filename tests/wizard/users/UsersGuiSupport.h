/*
 * Builds users file text, reads file modes and works combo and number boxes by control id for
 * tests of the users dialogs. A missing control is recorded as a failure but still returned as
 * null, so a caller that uses the pointer must check it.
 */
#pragma once
#include <sys/stat.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QString>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "wizard/users/UnsignedSpinBox.h"

namespace ftpd::test {

// Lines joined with CR LF, each ended by one.
inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// Includes the setuid, setgid and sticky bits. A failed stat gives 0, the same as a file with mode
// 0000.
inline unsigned Mode(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777u) : 0u;
}

inline QComboBox* Combo(const QWidget* dialog, int id) {
    auto* box = FindControl<QComboBox>(dialog, id);
    EXPECT_NE(box, nullptr) << "no combo box " << id;
    return box;
}

inline UnsignedSpinBox* Spin(const QWidget* dialog, int id) {
    auto* box = FindControl<UnsignedSpinBox>(dialog, id);
    EXPECT_NE(box, nullptr) << "no number box " << id;
    return box;
}

inline QStringList Entries(const QWidget* dialog, int id) {
    QStringList entries;
    const QComboBox* box = Combo(dialog, id);
    // The failure in Combo does not stop the test, so a null box has to end here as an empty list.
    for (int i = 0; box != nullptr && i < box->count(); ++i) entries << box->itemText(i);
    return entries;
}

// Chooses the entry showing `text` from the box's list, as a click in its list does.
inline void Choose(const QWidget* dialog, int id, const QString& text) {
    QComboBox* box = Combo(dialog, id);
    const auto index = static_cast<int>(Entries(dialog, id).indexOf(text));
    // Also covers a missing box: its list is empty, indexOf gives -1, and the function returns
    // before box is used.
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
}

}  // namespace ftpd::test
