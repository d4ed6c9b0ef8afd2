#include "cli/Json.h"

#include <cstdio>

namespace ftpd::cli {
namespace {

// Length of the valid UTF-8 sequence at `i`, or 0.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80) return 1;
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
    } else
        return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            ++i;
            continue;
        case '\\':
            out += "\\\\";
            ++i;
            continue;
        case '\n':
            out += "\\n";
            ++i;
            continue;
        case '\r':
            out += "\\r";
            ++i;
            continue;
        case '\t':
            out += "\\t";
            ++i;
            continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceAt(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '"';
}

namespace {

void NewLine(std::string& out, int indent) {
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * 2, ' ');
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

std::string Json::Dump() const {
    std::string out;
    DumpTo(out, 0);
    out += '\n';
    return out;
}

void Json::DumpTo(std::string& out, int indent) const {
    if (std::holds_alternative<std::monostate>(value_)) {
        out += "null";
    } else if (const auto* b = std::get_if<bool>(&value_)) {
        out += *b ? "true" : "false";
    } else if (const auto* n = std::get_if<std::int64_t>(&value_)) {
        out += std::to_string(*n);
    } else if (const auto* s = std::get_if<std::string>(&value_)) {
        AppendJsonString(out, *s);
    } else if (const auto* array = std::get_if<Array>(&value_)) {
        if (array->empty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i) out += ',';
            NewLine(out, indent + 1);
            (*array)[i].DumpTo(out, indent + 1);
        }
        NewLine(out, indent);
        out += ']';
    } else if (const auto* object = std::get_if<Object>(&value_)) {
        if (object->empty()) {
            out += "{}";
            return;
        }
        out += '{';
        for (std::size_t i = 0; i < object->size(); ++i) {
            if (i) out += ',';
            NewLine(out, indent + 1);
            AppendJsonString(out, (*object)[i].first);
            out += ": ";
            (*object)[i].second.DumpTo(out, indent + 1);
        }
        NewLine(out, indent);
        out += '}';
    }
}

}  // namespace ftpd::cli
