#pragma once
// A state file parsed into the few shapes the state reader looks at: scalars (with whether
// they were written plain, so that "21" in quotes is text and not a number), sequences,
// mappings and nulls, each with its line. An alias shares the node its anchor names, so a
// document that expands without bound stays small here; the reader counts every use.
//
// YAML is read with libyaml; a file that is JSON is read with simdjson first, many times
// faster on the large states a fleet hands over, and with libyaml when simdjson refuses it
// (JSON is YAML, and libyaml's words then say what is wrong).
//
// The nodes are small and held in three flat arrays (nodes, the items of collections, the
// text of scalars): a state of 10,000 users is some 400,000 nodes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd::cli {

struct StateNode {
    enum class Type : std::uint8_t { Null, Scalar, Sequence, Mapping };
    Type type = Type::Null;
    bool plain = false;      // a scalar written without quotes or tag
    std::int32_t line = 1;   // from 1
    std::uint32_t begin = 0;  // a scalar's text, or a collection's items, in the document
    std::uint32_t count = 0;  // bytes of text, or items

    bool IsNull() const { return type == Type::Null; }
    bool IsScalar() const { return type == Type::Scalar; }
    bool IsSequence() const { return type == Type::Sequence; }
    bool IsMap() const { return type == Type::Mapping; }
};

class StateDocument {
public:
    const StateNode& root() const { return nodes_[root_]; }
    const StateNode& at(std::uint32_t index) const { return nodes_[index]; }
    std::string_view Text(const StateNode& node) const {
        return std::string_view(text_).substr(node.begin, node.count);
    }
    // A sequence's items; a mapping's keys and values in turn (key, value, key, ...).
    std::span<const std::uint32_t> Items(const StateNode& node) const {
        return std::span<const std::uint32_t>(items_).subspan(node.begin, node.count);
    }

    // What stops a parse: its line (from 1) and libyaml's words.
    struct SyntaxError {
        int line;
        std::string message;
    };

    // The first document of the text: JSON when simdjson takes it, else YAML; throws
    // SyntaxError.
    static StateDocument Parse(std::string_view text);
    // Each reader alone, for tests that hold them to the same result.
    static StateDocument ParseYaml(std::string_view text);
    static std::optional<StateDocument> ParseJson(std::string_view text);

private:
    friend class StateDocumentBuilder;
    std::vector<StateNode> nodes_;
    std::vector<std::uint32_t> items_;
    std::string text_;
    std::uint32_t root_ = 0;
};

// The deepest nesting a state file may have (it needs five levels).
inline constexpr std::size_t kMaxStateDepth = 64;

// Builds a document node by node, in the order a parser meets them.
class StateDocumentBuilder {
public:
    // `textSize`: the length of the text parsed, to make room for its nodes once.
    explicit StateDocumentBuilder(std::size_t textSize);

    // A scalar: `plain` for one without quotes or tag.
    std::uint32_t Scalar(std::string_view text, bool plain, int line);
    std::uint32_t Null(int line);
    // Opens a collection; what is added until Close belongs to it. Throws SyntaxError past
    // kMaxStateDepth levels.
    std::uint32_t Open(StateNode::Type type, int line);
    void Close();
    // A node met again (an alias).
    void Reuse(std::uint32_t index);
    StateDocument Finish();

private:
    std::uint32_t Add(StateNode node);
    void Attach(std::uint32_t index);
    StateDocument document_;
    // The collections open, each with the items gathered for it so far; a level's array is
    // kept for the next collection at that depth.
    std::vector<std::uint32_t> open_;
    std::vector<std::vector<std::uint32_t>> gathered_;
    bool rooted_ = false;
};

// The JSON reader, or false when simdjson does not take the text as JSON.
bool ParseJsonState(std::string_view text, StateDocumentBuilder& builder);

// Whether two documents hold the same nodes, texts and lines.
bool SameDocument(const StateDocument& a, const StateDocument& b);

}  // namespace ftpd::cli
