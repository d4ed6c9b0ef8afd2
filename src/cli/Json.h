#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class QJsonValue;

namespace ftpd::cli {

// A JSON value for the --json output, built in place (a member set on an object may be
// filled afterwards) and written by Qt's QJsonDocument, keys sorted. Strings are bytes;
// what is not valid UTF-8 is written as U+FFFD, so the output is always valid JSON.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default;  // null
    Json(bool value) : value_(value) {}
    Json(std::int64_t value) : value_(value) {}
    Json(int value) : value_(std::int64_t{value}) {}
    Json(std::uint32_t value) : value_(std::int64_t{value}) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(std::string_view value) : value_(std::string(value)) {}
    Json(const char* value) : value_(std::string(value)) {}

    static Json MakeArray() {
        Json j;
        j.value_ = Array{};
        return j;
    }
    static Json MakeObject() {
        Json j;
        j.value_ = Object{};
        return j;
    }

    Json& Set(std::string key, Json value);  // on an object
    Json& Push(Json value);                  // on an array

    // Two-space indentation, ended by a line end.
    std::string Dump() const;

private:
    QJsonValue ToQt() const;
    std::variant<std::monostate, bool, std::int64_t, std::string, Array, Object> value_;
};

// `s` as a JSON string, quoted, by Json's rules: for output written piece by piece.
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace ftpd::cli
