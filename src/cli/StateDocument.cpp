/*
 * Turns the text of a state file into a StateDocument. Parse picks the reader from the first
 * character that is not blank, and either reader reports what it meets to a StateDocumentBuilder.
 * The builder appends nodes and scalar text as they come, and gathers an open collection's items
 * apart until Close copies them out as one run. Nodes refer to each other by index, so the arrays
 * may grow meanwhile. Finish gives the document away and comes last.
 */
#include "cli/StateDocument.h"

#include <yaml.h>

#include <unordered_map>

#include "cli/Catalogue.h"

namespace ftpd::cli {
namespace {

// YAML 1.1's plain nulls, as a YAML reader takes them.
bool IsPlainNull(std::string_view text) {
    // Holds for unquoted text only, so the caller checks that first: null is a null, "null" in
    // quotes is text. The empty case is a key with nothing after its colon.
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

struct Parser {
    yaml_parser_t parser{};
    Parser() { yaml_parser_initialize(&parser); }
    ~Parser() { yaml_parser_delete(&parser); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
};

// libyaml allocates what an event points to, and held says whether there is something to free. The
// destructor covers the throws in the middle of ParseYaml's loop.
struct Event {
    yaml_event_t event{};
    bool held = false;
    ~Event() { Release(); }
    void Release() {
        if (held) yaml_event_delete(&event);
        held = false;
    }
};

int LineOf(const yaml_mark_t& mark) { return static_cast<int>(mark.line) + 1; }

}  // namespace

StateDocument StateDocument::ParseYaml(std::string_view text) {
    Parser p;
    // libyaml keeps the pointer and does not copy, so the text must outlive the parser.
    yaml_parser_set_input_string(&p.parser, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
    StateDocumentBuilder builder(text.size());
    std::unordered_map<std::string, std::uint32_t> anchors;
    // A name anchored twice takes the later node, so an alias means the nearest anchor before it.
    const auto anchor = [&](const yaml_char_t* name, std::uint32_t index) {
        if (name) anchors[reinterpret_cast<const char*>(name)] = index;
    };
    Event e;
    int documents = 0;
    for (;;) {
        e.Release();
        if (!yaml_parser_parse(&p.parser, &e.event)) {
            const yaml_mark_t& mark = p.parser.problem_mark;
            std::string message = p.parser.problem ? p.parser.problem : "unreadable";
            if (p.parser.context) message = std::string(p.parser.context) + ": " + message;
            throw StateDocument::SyntaxError{LineOf(mark), std::move(message)};
        }
        e.held = true;
        const yaml_event_t& ev = e.event;
        switch (ev.type) {
        case YAML_DOCUMENT_START_EVENT:
            if (++documents > 1) {
                throw StateDocument::SyntaxError{
                    LineOf(ev.start_mark),
                    Utf8(CliTr::tr("a second document starts here; a state file holds one"))};
            }
            break;
        case YAML_STREAM_END_EVENT: return builder.Finish();
        case YAML_SCALAR_EVENT: {
            const auto& s = ev.data.scalar;
            // 21 is plain; "21" and !!str 21 are not, and stay text.
            const bool plain = s.tag == nullptr && s.style == YAML_PLAIN_SCALAR_STYLE;
            const std::string_view value(reinterpret_cast<const char*>(s.value), s.length);
            const int line = LineOf(ev.start_mark);
            const std::uint32_t index = plain && IsPlainNull(value)
                                            ? builder.Null(line)
                                            : builder.Scalar(value, plain, line);
            anchor(s.anchor, index);
            break;
        }
        case YAML_SEQUENCE_START_EVENT:
            // The anchor is set before the items are read, so an alias inside the collection can
            // name the collection itself; a walk over the items needs its own bound, as SameNode
            // has.
            anchor(ev.data.sequence_start.anchor,
                   builder.Open(StateNode::Type::Sequence, LineOf(ev.start_mark)));
            break;
        case YAML_MAPPING_START_EVENT:
            anchor(ev.data.mapping_start.anchor,
                   builder.Open(StateNode::Type::Mapping, LineOf(ev.start_mark)));
            break;
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: builder.Close(); break;
        case YAML_ALIAS_EVENT: {
            const auto found =
                anchors.find(reinterpret_cast<const char*>(ev.data.alias.anchor));
            if (found == anchors.end()) {
                throw StateDocument::SyntaxError{
                    LineOf(ev.start_mark),
                    Fill(Utf8(CliTr::tr("the alias *%1 names no anchor before it")),
                         {reinterpret_cast<const char*>(ev.data.alias.anchor)})};
            }
            builder.Reuse(found->second);
            break;
        }
        default: break;
        }
    }
}


// Reserves one node and one item per eight bytes of text, an estimate the arrays may outgrow: 80
// bytes give 11 of each.
StateDocumentBuilder::StateDocumentBuilder(std::size_t textSize) {
    document_.nodes_.reserve(textSize / 8 + 1);
    document_.items_.reserve(textSize / 8 + 1);
    document_.text_.reserve(textSize);
}

std::uint32_t StateDocumentBuilder::Add(StateNode node) {
    const auto index = static_cast<std::uint32_t>(document_.nodes_.size());
    document_.nodes_.push_back(node);
    Attach(index);
    return index;
}

// With nothing open the node is the root, and only the first such node counts. Otherwise it joins
// the innermost open collection.
void StateDocumentBuilder::Attach(std::uint32_t index) {
    if (open_.empty()) {
        if (!rooted_) document_.root_ = index;
        rooted_ = true;
        return;
    }
    gathered_[open_.size() - 1].push_back(index);
}

std::uint32_t StateDocumentBuilder::Scalar(std::string_view text, bool plain, int line) {
    StateNode node;
    node.type = StateNode::Type::Scalar;
    node.plain = plain;
    node.line = line;
    node.begin = static_cast<std::uint32_t>(document_.text_.size());
    node.count = static_cast<std::uint32_t>(text.size());
    document_.text_.append(text);
    return Add(node);
}

std::uint32_t StateDocumentBuilder::Null(int line) {
    StateNode node;
    node.plain = true;
    node.line = line;
    return Add(node);
}

std::uint32_t StateDocumentBuilder::Open(StateNode::Type type, int line) {
    // A state nests a few levels; a file of nothing but brackets would otherwise cost
    // memory by the level.
    if (open_.size() >= kMaxStateDepth) {
        throw StateDocument::SyntaxError{
            line, Fill(Utf8(CliTr::tr("nested deeper than %1 levels")),
                       {std::to_string(kMaxStateDepth)})};
    }
    StateNode node;
    node.type = type;
    node.line = line;
    // Added while the parent is still innermost; pushed first, the collection would become its own
    // item.
    const std::uint32_t index = Add(node);
    open_.push_back(index);
    if (gathered_.size() < open_.size()) gathered_.emplace_back();
    gathered_[open_.size() - 1].clear();
    return index;
}

// Inner collections close first, so each run of items stays unbroken. For [[1, 2], 3] the outer
// node is 0, the inner 1, the scalars 2, 3 and 4; items_ gets 2, 3 for the inner and then 1, 4 for
// the outer, whose begin and count are both 2.
void StateDocumentBuilder::Close() {
    if (open_.empty()) return;
    std::vector<std::uint32_t>& items = gathered_[open_.size() - 1];
    StateNode& node = document_.nodes_[open_.back()];
    node.begin = static_cast<std::uint32_t>(document_.items_.size());
    node.count = static_cast<std::uint32_t>(items.size());
    document_.items_.insert(document_.items_.end(), items.begin(), items.end());
    items.clear();
    open_.pop_back();
}

void StateDocumentBuilder::Reuse(std::uint32_t index) { Attach(index); }

StateDocument StateDocumentBuilder::Finish() {
    while (!open_.empty()) Close();
    if (!rooted_) Null(1);  // an empty file: a null document, as YAML has it
    return std::move(document_);
}

// A refusal may leave the builder half filled; it is dropped here, and ParseYaml starts with one
// of its own.
std::optional<StateDocument> StateDocument::ParseJson(std::string_view text) {
    StateDocumentBuilder builder(text.size());
    if (!ParseJsonState(text, builder)) return std::nullopt;
    return builder.Finish();
}

StateDocument StateDocument::Parse(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // YAML's flow style opens with the same brackets: {a: 1} is not JSON, is refused and goes on
    // to ParseYaml. Blank text goes there directly.
    if (first != std::string_view::npos && (text[first] == '{' || text[first] == '[')) {
        if (auto document = ParseJson(text)) return std::move(*document);
    }
    return ParseYaml(text);
}

namespace {

bool SameNode(const StateDocument& a, const StateNode& x, const StateDocument& b,
              const StateNode& y, int depth) {
    if (x.type != y.type || x.plain != y.plain || x.line != y.line) return false;
    if (x.IsScalar()) return a.Text(x) == b.Text(y);
    const auto xs = a.Items(x);
    const auto ys = b.Items(y);
    // Past 1000 levels only the counts are compared, which ends the walk when an alias leads back
    // to a collection around it.
    if (xs.size() != ys.size() || depth > 1000) return xs.size() == ys.size();
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!SameNode(a, a.at(xs[i]), b, b.at(ys[i]), depth + 1)) return false;
    return true;
}

}  // namespace

bool SameDocument(const StateDocument& a, const StateDocument& b) {
    return SameNode(a, a.root(), b, b.root(), 0);
}

}  // namespace ftpd::cli
