#include "cli/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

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
            out.append(spaces / 2, ' ');
            atLineStart = false;
            spaces = 0;
        }
        out += c;
        if (c == '\n') atLineStart = true;
    }
    return out;
}

}  // namespace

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
    QJsonArray wrapper{value};
    const QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return std::string(text.constData() + 1, static_cast<std::size_t>(text.size() - 2)) + "\n";
}

}  // namespace ftpd::cli
