#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace ftpd {

// File contents and paths stay bytes; only the screen sees them decoded in the locale's
// 8-bit encoding.
inline QString FromBytes(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToBytes(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace ftpd
