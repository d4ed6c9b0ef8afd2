// The state file as JSON, read with simdjson's on-demand parser: every value is visited
// once, in the file's order, so its line is counted on the way.
#include <simdjson.h>

#include <algorithm>

#include "cli/StateDocument.h"

namespace ftpd::cli {
namespace {

namespace od = simdjson::ondemand;

class JsonWalk {
public:
    JsonWalk(const char* begin, StateDocumentBuilder& builder) : at_(begin), builder_(builder) {}

    // False when the text is not JSON as simdjson reads it.
    bool Value(od::value value) {
        const std::string_view token = value.raw_json_token();
        const int line = LineAt(token.data());
        od::json_type type;
        if (value.type().get(type)) return false;
        switch (type) {
        case od::json_type::object: {
            od::object object;
            if (value.get_object().get(object)) return false;
            builder_.Open(StateNode::Type::Mapping, line);
            for (auto field : object) {
                od::raw_json_string raw;
                if (field.key().get(raw)) return false;
                const int keyLine = LineAt(raw.raw());
                std::string_view key;
                if (field.unescaped_key().get(key)) return false;
                builder_.Scalar(key, false, keyLine);
                od::value inner;
                if (field.value().get(inner) || !Value(inner)) return false;
            }
            builder_.Close();
            return true;
        }
        case od::json_type::array: {
            od::array array;
            if (value.get_array().get(array)) return false;
            builder_.Open(StateNode::Type::Sequence, line);
            for (auto item : array) {
                od::value inner;
                if (item.get(inner) || !Value(inner)) return false;
            }
            builder_.Close();
            return true;
        }
        case od::json_type::string: {
            std::string_view text;
            if (value.get_string().get(text)) return false;
            builder_.Scalar(text, false, line);
            return true;
        }
        case od::json_type::number: {
            od::number number;
            if (value.get_number().get(number)) return false;  // checks the number's form
            // The number as written: "21", not 21.0, so that the reader's rules see digits.
            const auto end = std::find_if(token.begin(), token.end(), [](char c) {
                return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ']' ||
                       c == '}';
            });
            builder_.Scalar(token.substr(0, static_cast<std::size_t>(end - token.begin())), true, line);
            return true;
        }
        case od::json_type::boolean: {
            bool flag = false;
            if (value.get_bool().get(flag)) return false;
            builder_.Scalar(flag ? "true" : "false", true, line);
            return true;
        }
        case od::json_type::null: {
            bool null = false;
            if (value.is_null().get(null) || !null) return false;
            builder_.Null(line);
            return true;
        }
        }
        return false;
    }

private:
    // Positions come in the file's order: the lines between two are counted once.
    int LineAt(const char* position) {
        if (position > at_) {
            line_ += static_cast<int>(std::count(at_, position, '\n'));
            at_ = position;
        }
        return line_;
    }

    const char* at_;
    int line_ = 1;
    StateDocumentBuilder& builder_;
};

}  // namespace

bool ParseJsonState(std::string_view text, StateDocumentBuilder& builder) {
    const simdjson::padded_string padded(text);
    od::parser parser;
    od::document document;
    if (parser.iterate(padded).get(document)) return false;
    // A document that is one scalar is no state file; the YAML reader says so in its words.
    od::value root;
    if (document.get_value().get(root)) return false;
    JsonWalk walk(padded.data(), builder);
    try {
        if (!walk.Value(root)) return false;
    } catch (const StateDocument::SyntaxError&) {
        return false;  // the YAML reader tells it, with its line
    }
    // Anything after the root value is not JSON.
    const char* rest = nullptr;
    return document.current_location().get(rest) != simdjson::SUCCESS;
}

}  // namespace ftpd::cli
