/*
 * Turns a tree of JSON values into text by converting it to Qt's types and reindenting what
 * QJsonDocument writes. Set and Push grow the tree and hand back references into it, and Dump
 * walks it through ToQt. AppendJsonString is a second route that escapes one string straight into
 * a buffer without Qt, so a change to the escapes or to the handling of bad UTF-8 on one route has
 * to be matched on the other.
 */
#include "cli/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdio>

namespace ftpd::cli {
namespace {

// Bytes that are not UTF-8 become U+FFFD, so the output is always valid JSON.
QString FromBytes(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Qt indents by four spaces; the program's output always had two.
std::string TwoSpaceIndent(const QByteArray& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    bool atLineStart = true;
    std::size_t spaces = 0;
    for (const char c : text) {
        if (atLineStart && c == ' ') {
            ++spaces;
            continue;
        }
        if (atLineStart) {
            // Leading spaces are counted rather than copied, so 8 come out as 4. Spaces inside
            // strings are untouched, because a line feed in a string is written as an escape and a
            // raw one occurs only between lines of the layout.
            out.append(spaces / 2, ' ');
            atLineStart = false;
            spaces = 0;
        }
        out += c;
        if (c == '\n') atLineStart = true;
    }
    return out;
}

// Length of the valid UTF-8 sequence at `i`, or 0.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms and bytes above 0xF4 only code points past
    // U+10FFFF, so they give 0, as stray continuation bytes do.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 decodes to 0, below the
    // minimum 0x800, and ED A0 80 to the surrogate 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

// Replaces the value of a key already present, else appends. The reference points into the
// object's vector, so adding another key to the same object may invalidate it. Throws
// std::bad_variant_access when this is not an object.
Json& Json::Set(std::string key, Json value) {
    auto& object = std::get<Object>(value_);
    for (auto& [k, v] : object) {
        if (k == key) {
            v = std::move(value);
            return v;
        }
    }
    object.emplace_back(std::move(key), std::move(value));
    return object.back().second;
}

Json& Json::Push(Json value) {
    auto& array = std::get<Array>(value_);
    array.push_back(std::move(value));
    return array.back();
}

QJsonValue Json::ToQt() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    if (const auto* n = std::get_if<std::int64_t>(&value_)) return static_cast<qint64>(*n);
    if (const auto* s = std::get_if<std::string>(&value_)) return FromBytes(*s);
    if (const auto* array = std::get_if<Array>(&value_)) {
        QJsonArray out;
        for (const Json& item : *array) out.append(item.ToQt());
        return out;
    }
    if (const auto* object = std::get_if<Object>(&value_)) {
        QJsonObject out;
        for (const auto& [key, item] : *object) out.insert(FromBytes(key), item.ToQt());
        return out;
    }
    return QJsonValue::Null;
}

std::string Json::Dump() const {
    const QJsonValue value = ToQt();
    // QJsonDocument holds an object or an array; a bare value is written alone.
    if (value.isObject()) return TwoSpaceIndent(QJsonDocument(value.toObject()).toJson());
    if (value.isArray()) return TwoSpaceIndent(QJsonDocument(value.toArray()).toJson());
    // The value is wrapped in an array and the brackets cut off again: true becomes "[true]", 6
    // bytes, of which the middle 4 are kept.
    QJsonArray wrapper{value};
    const QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return std::string(text.constData() + 1, static_cast<std::size_t>(text.size() - 2)) + "\n";
}

// A listing of a million users is written row by row, never held as one document: its
// strings are escaped here as QJsonDocument escapes them (a test holds the two together).
void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const char* escaped = nullptr;
        switch (c) {
        case '"': escaped = "\\\""; break;
        case '\\': escaped = "\\\\"; break;
        case '\b': escaped = "\\b"; break;
        case '\f': escaped = "\\f"; break;
        case '\n': escaped = "\\n"; break;
        case '\r': escaped = "\\r"; break;
        case '\t': escaped = "\\t"; break;
        default: break;
        }
        if (escaped != nullptr) {
            out += escaped;
            ++i;
            continue;
        }
        if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceAt(s, i);
        // Only one byte is skipped, so decoding resumes at the very next one: E2 82 followed by
        // "A" gives two U+FFFD and then the "A".
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD, as QString::fromUtf8 gives
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '"';
}

}  // namespace ftpd::cli
