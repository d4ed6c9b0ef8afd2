// Reads a state file (ServerState.h, StateDocument.h) and checks its shape: every key known,
// every value of its kind, each user in one place, paths that exist. The values' own rules
// (a port's range, a level's names) are the commands' and are checked when they run.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "cli/Catalogue.h"
#include "cli/Errors.h"
#include "cli/StateDocument.h"
#include "cli/ServerState.h"
#include "cli/Suggest.h"
#include "formats/Descriptor.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {
namespace {

namespace fs = std::filesystem;

// The shape a value must have. Whether a number is in range or a name is known is not decided
// here.
enum class Kind { Text, Number, Switch, List, Mapping };

// A node of the parsed document, with the document it belongs to, so that its items can be
// walked.
class Node {
public:
    // Holds pointers and owns nothing, so the document must outlive its nodes. Pointers, unlike
    // references, also let a Node be assigned, as ReadStateFile does with `groups`.
    Node(const StateDocument& document, const StateNode& node) : document_(&document), node_(&node) {}

    bool IsNull() const { return node_->IsNull(); }
    bool IsScalar() const { return node_->IsScalar(); }
    bool IsSequence() const { return node_->IsSequence(); }
    bool IsMap() const { return node_->IsMap(); }
    // Tells a bare scalar from a quoted one: the JSON reader passes false for strings and true for
    // numbers and booleans. Expect uses it to refuse "21" in quotes where a number is due.
    bool Plain() const { return node_->plain; }
    std::string Scalar() const { return std::string(document_->Text(*node_)); }
    // Points into the document's text without a copy, so it is valid only while the document
    // lives; Scalar gives a string of its own.
    std::string_view View() const { return document_->Text(*node_); }
    int Line() const { return node_->line; }

    // A sequence's items; a mapping's keys and values in turn.
    std::vector<Node> Items() const {
        std::vector<Node> items;
        items.reserve(node_->count);
        for (const std::uint32_t index : document_->Items(*node_))
            items.emplace_back(*document_, document_->at(index));
        return items;
    }

private:
    const StateDocument* document_;
    const StateNode* node_;
};

// Where the first byte that is not UTF-8 stands: its line, or 0 when the text is UTF-8.
// ASCII is passed eight bytes at a time, and lines are counted only for a fault.
int FirstNonUtf8Line(std::string_view text) {
    // The line is 1 plus the newline characters before the position.
    const auto lineOf = [&](std::size_t at) {
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    };
    for (std::size_t i = 0; i < text.size();) {
        // The word is copied with memcpy because the position need not be aligned. The mask picks
        // the top bit of each of the eight bytes, so the machine's byte order does not matter.
        if (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        // Single ASCII bytes get here when a word also holds a byte above 0x7F, or when fewer than
        // eight bytes are left.
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The first byte gives the length of the sequence. Continuation bytes (0x80 to 0xBF),
        // 0xC0, 0xC1 and everything above 0xF4 cannot begin one and get 0.
        std::size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        // Also refuses a sequence cut off by the end of the text, before the loop below would read
        // past it.
        if (n == 0 || i + n > text.size()) return lineOf(i);
        // Keeps the payload bits of the first byte; each further byte adds six. For 0xC3 0xA9 that
        // is 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        unsigned cp = c & (n == 2 ? 0x1Fu : n == 3 ? 0x0Fu : 0x07u);
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0u) != 0x80u) return lineOf(i);
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // The smallest code point that needs n bytes. A smaller one was written too long: 0xE0
        // 0x80 0xAF gives 0x2F, below 0x800, and is refused.
        const unsigned least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        // The upper bound is needed because 0xF4 can begin sequences beyond 0x10FFFF; the range
        // from 0xD800 to 0xDFFF is reserved for UTF-16 surrogates.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return lineOf(i);
        i += n;
    }
    return 0;
}

// The words that complete the message "must be ...", in the user's language.
std::string KindWords(Kind kind) {
    switch (kind) {
    case Kind::Text: return Utf8(CliTr::tr("text"));
    case Kind::Number: return Utf8(CliTr::tr("a whole number"));
    case Kind::Switch: return Utf8(CliTr::tr("true or false"));
    case Kind::List: return Utf8(CliTr::tr("a list"));
    case Kind::Mapping: return Utf8(CliTr::tr("a mapping of keys to values"));
    }
    return {};
}

// Checks nodes and reports faults with the file's name and line. One Reader serves the whole file,
// since the count of values runs across all its parts.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(int line, const std::string& text) const {
        throw CommandFailed(Fill("%1:%2: %3", {file_, std::to_string(line), text}));
    }

    static int Line(const Node& node) { return node.Line(); }

    // Every value looked at counts, aliases as often as they are used.
    void Count(const Node& node) {
        // Expect counts a value before it looks inside, and Pairs counts each key. A short file
        // whose aliases unfold into a huge tree therefore stops here instead of being walked to
        // its end.
        if (++values_ > kMaxStateValues) {
            Fail(Line(node), Fill(Utf8(CliTr::tr("the file amounts to more than %1 values (anchors "
                                                 "and aliases count each time they are used); "
                                                 "refused")),
                                  {std::to_string(kMaxStateValues)}));
        }
    }

    // Returns only when the node has the wanted kind; otherwise it throws with the key's name and
    // the node's line. Callers can read the value afterwards without a check of their own.
    void Expect(const Node& node, std::string_view key, Kind kind) {
        Count(node);
        const bool scalar = node.IsScalar();
        bool ok = false;
        switch (kind) {
        // An empty value passes as text and is read as "". A bare 21 passes too, so a user may be
        // named by digits.
        case Kind::Text: ok = scalar || node.IsNull(); break;
        case Kind::Number: {
            const std::string_view s = scalar ? node.View() : std::string_view();
            // Only bare digits, at most ten: "-5", "1.5" and "0x10" are refused. The limit also
            // lets the planning code convert the text to 64 bits without overflow.
            ok = scalar && node.Plain() && !s.empty() && s.size() <= 10 &&
                 std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
            break;
        }
        case Kind::Switch:
            ok = scalar && node.Plain() && Switch(node.View()).has_value();
            break;
        case Kind::List: ok = node.IsSequence(); break;
        case Kind::Mapping: ok = node.IsMap(); break;
        }
        if (!ok) Fail(Line(node), Fill(Utf8(CliTr::tr("“%1” must be %2")), {key, KindWords(kind)}));
    }

    // The spellings accepted for a switch; "yes" and "on" are not among them and give nullopt.
    static std::optional<bool> Switch(std::string_view s) {
        if (s == "true" || s == "True" || s == "TRUE") return true;
        if (s == "false" || s == "False" || s == "FALSE") return false;
        return std::nullopt;
    }

    std::string Text(const Node& node, std::string_view key) {
        Expect(node, key, Kind::Text);
        return node.IsNull() ? std::string() : node.Scalar();
    }
    bool Bool(const Node& node, std::string_view key) {
        Expect(node, key, Kind::Switch);
        // Expect has thrown already if Switch has no answer, so the optional holds a value.
        return *Switch(node.View());
    }

    // The pairs of a mapping, each key known and given once. `where` names the mapping.
    std::vector<std::pair<std::string_view, Node>> Pairs(const Node& node,
                                                          std::string_view where,
                                                          const std::vector<std::string>& known) {
        // The keys returned are views of the document's text and last as long as the document. The
        // values are not checked here; that is left to whoever reads them.
        Expect(node, where, Kind::Mapping);
        std::vector<std::pair<std::string_view, Node>> pairs;
        const std::vector<Node> items = node.Items();
        pairs.reserve(items.size() / 2);
        // Keys stand at even positions and their values right after them, so the walk goes in
        // steps of two.
        for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
            const Node& keyNode = items[i];
            Count(keyNode);
            if (!keyNode.IsScalar()) Fail(Line(keyNode), Utf8(CliTr::tr("a key must be text")));
            const std::string_view key = keyNode.View();
            // Because unknown keys end here, callers may treat the last branch of their key tests
            // as the one key left over.
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                std::string text = Fill(Utf8(CliTr::tr("unknown key “%1” in %2")), {key, where});
                if (const auto near = NearestName(key, known))
                    text += Fill(Utf8(CliTr::tr("; did you mean “%1”?")), {*near});
                Fail(Line(keyNode), text);
            }
            // A mapping has a few keys: a look along them is the quickest.
            // pairs[k] holds the key of items[2k].
            for (std::size_t k = 0; k < pairs.size(); ++k) {
                if (pairs[k].first != key) continue;
                Fail(Line(keyNode), Fill(Utf8(CliTr::tr("“%1” is given twice (first on line %2)")),
                                         {key, std::to_string(items[2 * k].Line())}));
            }
            // Each turn either throws or adds exactly one pair, which keeps pairs[k] in step with
            // items[2k].
            pairs.emplace_back(key, items[i + 1]);
        }
        return pairs;
    }

    // A path of the file, made absolute against the server's folder.
    Located Path(const Node& node, std::string_view key, const fs::path& folder,
                 bool mustExist) {
        // With the folder "/srv/ftp", "../users" becomes "/srv/users", while an absolute path
        // replaces the folder altogether. The dots are folded in the text, without following
        // links.
        const std::string text = Text(node, key);
        if (text.empty()) Fail(Line(node), Fill(Utf8(CliTr::tr("“%1” is empty")), {key}));
        const fs::path path = (folder / text).lexically_normal();
        // The error code keeps exists() from throwing; a path that cannot be looked up, say for
        // lack of rights, is reported as not existing.
        std::error_code error;
        if (mustExist && !fs::exists(path, error))
            Fail(Line(node), Fill(Utf8(CliTr::tr("%1 %2 does not exist")), {key, path.string()}));
        return {path.string(), Line(node)};
    }

private:
    std::string file_;
    // Grows over the whole file and is not reset between its parts.
    std::size_t values_ = 0;
};

// Copies the names into strings, the form in which Pairs takes its list of known keys.
std::vector<std::string> Names(std::initializer_list<std::string_view> fixed) {
    return {fixed.begin(), fixed.end()};
}

// Reads the whole state file, or standard input for the name "-", and refuses more than
// kMaxStateFileBytes in both cases.
std::string ReadBytes(const std::string& name) {
    if (name == "-") {
        LargeBytes bytes = ReadToEnd(STDIN_FILENO, 0, Utf8(CliTr::tr("standard input")));
        // A pipe has no size to ask for beforehand, so its length is checked once it has been
        // read.
        if (bytes.size() > kMaxStateFileBytes) {
            throw CommandFailed(Fill(Utf8(CliTr::tr("%1: more than %2 bytes, the most a state "
                                                    "file may hold; refused")),
                                     {name, std::to_string(kMaxStateFileBytes)}));
        }
        return std::string(bytes.view());
    }
    try {
        Descriptor fd(OpenRegularForReading(name));
        // No descriptor without an exception is reported as a missing file.
        if (fd.get() < 0) throw FileError(FileError::Operation::Read, name, ENOENT);
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) throw FileError(FileError::Operation::Read, name, errno);
        // The size is checked before the read, so that a file over the limit is not loaded first.
        if (static_cast<std::uint64_t>(st.st_size) > kMaxStateFileBytes) {
            throw CommandFailed(Fill(Utf8(CliTr::tr("%1: more than %2 bytes, the most a state "
                                                    "file may hold; refused")),
                                     {name, std::to_string(kMaxStateFileBytes)}));
        }
        return std::string(ReadToEnd(fd.get(), static_cast<std::size_t>(st.st_size), name).view());
    } catch (const FileError& error) {
        throw CommandFailed(Utf8(FileErrorText(error)));
    }
}

// Appends one StateUser for each entry and sets usersGiven. ReadGroups builds on the result, so it
// has to run afterwards.
void ReadUsers(Reader& r, const Node& node, ServerState& state) {
    // A user's keys are the four handled by name below plus those of the field table; a field
    // added to the table is accepted here without further change.
    std::vector<std::string> userKeys =
        Names({"name", "password", "password_unchanged", "addresses"});
    for (const UserFieldKey& field : kUserFieldKeys) userKeys.emplace_back(field.key);
    std::unordered_map<std::string_view, int> seen;  // views of the document's text
    for (const auto& [key, value] : r.Pairs(node, "users", Names({"exclusive", "entries"}))) {
        // "exclusive" and "entries" may come in either order, and either may be missing.
        if (key == "exclusive") {
            state.usersExclusive = r.Bool(value, key);
            continue;
        }
        r.Expect(value, key, Kind::List);
        for (const Node& entry : value.Items()) {
            StateUser user;
            std::string_view nameView;
            std::optional<bool> unchanged;
            int entryLine = Reader::Line(entry);
            for (const auto& [field, v] : r.Pairs(entry, "users.entries", userKeys)) {
                if (field == "name") {
                    // The line also records that the key was given: lines start at 1, so a 0 after
                    // the loop means there was no "name".
                    user.name = {r.Text(v, field), Reader::Line(v)};
                    nameView = v.IsNull() ? std::string_view() : v.View();
                } else if (field == "password") {
                    // The colon check comes right after, as a colon in the password would shift
                    // the fields of the user's record.
                    user.password = Located{r.Text(v, field), Reader::Line(v)};
                    if (user.password->text.find(':') != std::string::npos) {
                        r.Fail(Reader::Line(v),
                               Utf8(CliTr::tr("a password may not hold “:”, which separates the "
                                              "fields of the users file")));
                    }
                } else if (field == "password_unchanged") {
                    unchanged = r.Bool(v, field);
                } else if (field == "addresses") {
                    // Set as soon as the key appears, even without entries. PlanAddresses tells a
                    // missing "addresses" from an empty one by this.
                    user.addresses.emplace();
                    for (const auto& [k, list] :
                         r.Pairs(v, "addresses", Names({"exclusive", "entries"}))) {
                        if (k == "exclusive") {
                            user.addressesExclusive = r.Bool(list, k);
                            continue;
                        }
                        r.Expect(list, k, Kind::List);
                        for (const Node& address : list.Items())
                            user.addresses->push_back(
                                {r.Text(address, "addresses.entries"), Reader::Line(address)});
                    }
                } else {
                    // A lambda may not name a structured binding in every compiler we build with.
                    const auto& name = field;
                    // The search cannot miss: Pairs let through only known keys, and the four that
                    // are not in the table were handled above.
                    const auto* known =
                        std::find_if(kUserFieldKeys.begin(), kUserFieldKeys.end(),
                                     [&](const UserFieldKey& k) { return k.key == name; });
                    r.Expect(v, field,
                             known->kind == FieldKind::Number   ? Kind::Number
                             : known->kind == FieldKind::Switch ? Kind::Switch
                                                                : Kind::Text);
                    std::string text = v.IsNull() ? "" : v.Scalar();
                    // Brings "True" and "TRUE" to "true", the form FieldOf gives and
                    // AddFieldOptions tests for.
                    if (known->kind == FieldKind::Switch)
                        text = *Reader::Switch(text) ? "true" : "false";
                    // The field is stored as a pointer into the table, which is why ReadGroups can
                    // recognise it by address.
                    user.fields.emplace_back(known, Located{std::move(text), Reader::Line(v)});
                }
            }
            if (user.name.line == 0) r.Fail(entryLine, Utf8(CliTr::tr("a user without “name”")));
            // Exactly one of the two must be given, and "password_unchanged: false" counts as not
            // given. This makes a user without a password a deliberate choice and not an omission.
            if (user.password && unchanged.value_or(false))
                r.Fail(entryLine,
                       Utf8(CliTr::tr("give “password” or “password_unchanged”, not both")));
            if (!user.password && !unchanged.value_or(false))
                r.Fail(entryLine, Fill(Utf8(CliTr::tr("user %1: give “password”, or "
                                                      "“password_unchanged: true”")),
                                       {user.name.text}));
            // emplace leaves an existing entry alone and returns it, so the line of the first
            // mention is at hand for the message.
            if (const auto [at, added] = seen.emplace(nameView, user.name.line); !added) {
                r.Fail(user.name.line,
                       Fill(Utf8(CliTr::tr("user %1 is named twice (first on line %2)")),
                            {user.name.text, std::to_string(at->second)}));
            }
            state.users.push_back(std::move(user));
        }
    }
    // Set for an empty list as well, so that an exclusive list without entries still reaches
    // PlanUsers.
    state.usersGiven = true;
}

// A group names its members; each member's group field is set from it. A user named by two
// groups, or by a group and its own "group", is in two places.
void ReadGroups(Reader& r, const Node& node, ServerState& state) {
    // Needs the users to be read already; otherwise a described user would be taken for a new one
    // and be listed twice.
    r.Expect(node, "groups", Kind::List);
    // Each member with the line that placed it. A name repeated within one group is refused just
    // like one in two groups.
    std::map<std::string, int> placed;
    // Where each user named so far stands in the list: a group may name thousands.
    std::unordered_map<std::string, std::size_t> userAt;
    // Indices, not pointers, because appending to state.users below may move its elements.
    for (std::size_t i = 0; i < state.users.size(); ++i) userAt.emplace(state.users[i].name.text, i);
    for (const Node& entry : node.Items()) {
        std::optional<Located> name;
        std::vector<Located> members;
        for (const auto& [key, value] : r.Pairs(entry, "groups", Names({"name", "members"}))) {
            if (key == "name") {
                name = Located{r.Text(value, key), Reader::Line(value)};
            } else {
                r.Expect(value, key, Kind::List);
                for (const Node& member : value.Items())
                    members.push_back({r.Text(member, "members"), Reader::Line(member)});
            }
        }
        // Checked after the loop because "name" may follow "members" in the file; the members wait
        // in their own list until the name is known.
        if (!name) r.Fail(Reader::Line(entry), Utf8(CliTr::tr("a group without “name”")));
        for (const Located& member : members) {
            if (const auto [at, added] = placed.emplace(member.text, member.line); !added) {
                r.Fail(member.line,
                       Fill(Utf8(CliTr::tr("user %1 is in two places: also on line %2")),
                            {member.text, std::to_string(at->second)}));
            }
            // The index offered is the one a new user would get. With three users listed, an
            // unknown member is entered as 3 and then appended as state.users[3]; a known one
            // keeps its old index.
            const auto [known, isNew] = userAt.emplace(member.text, state.users.size());
            if (isNew) {
                // A member the file does not describe keeps every other field.
                state.users.push_back({member, {}, std::nullopt, std::nullopt, false});
            }
            // Fetched after a possible push_back and anew for each member, since growth of the
            // vector would leave an older pointer dangling.
            StateUser* user = &state.users[known->second];
            // The second entry of the table is used as the group field, so its position there
            // matters: a reordered table would make groups set another field.
            const UserFieldKey* group = &kUserFieldKeys[1];
            for (const auto& [field, value] : user->fields) {
                // Only a different group is a conflict; a user whose own "group" repeats the name
                // of the group listing it is accepted.
                if (field == group && value.text != name->text) {
                    r.Fail(member.line,
                           Fill(Utf8(CliTr::tr("user %1 is in two places: its own group on line "
                                               "%2 is %3")),
                                {member.text, std::to_string(value.line), value.text}));
                }
            }
            // The value carries the member's line, so a refused group name is reported where the
            // member is listed.
            user->fields.emplace_back(group, Located{name->text, member.line});
        }
    }
}

// Appends one StateMount for each entry and sets mountsGiven. Optional keys stay unset when
// missing, which PlanMounts takes as "leave as it is" for a known mount point.
void ReadMounts(Reader& r, const Node& node, ServerState& state) {
    std::map<std::string, int> seen;
    for (const auto& [key, value] : r.Pairs(node, "mounts", Names({"exclusive", "entries"}))) {
        if (key == "exclusive") {
            state.mountsExclusive = r.Bool(value, key);
            continue;
        }
        r.Expect(value, key, Kind::List);
        for (const Node& entry : value.Items()) {
            StateMount mount;
            mount.line = Reader::Line(entry);
            for (const auto& [field, v] : r.Pairs(
                     entry, "mounts.entries",
                     Names({"physical", "virtual", "owner", "group", "permissions", "inherit"}))) {
                const Located located{v.IsNull() || !v.IsScalar() ? "" : v.Scalar(),
                                      Reader::Line(v)};
                if (field == "physical") {
                    // The physical path is made absolute and has to exist already.
                    mount.physical = r.Path(v, field, state.folder, true);
                } else if (field == "virtual") {
                    // Kept as written: it is a path in the server's own tree, so the folder on
                    // disk has no part in it.
                    mount.virtualPath = {r.Text(v, field), located.line};
                } else if (field == "owner") {
                    mount.owner = Located{r.Text(v, field), located.line};
                } else if (field == "group") {
                    mount.group = Located{r.Text(v, field), located.line};
                } else if (field == "permissions") {
                    mount.permissions = Located{r.Text(v, field), located.line};
                } else {
                    mount.inherit = r.Bool(v, field);
                }
            }
            if (mount.physical.line == 0 || mount.virtualPath.line == 0)
                r.Fail(mount.line, Utf8(CliTr::tr("a mount point needs “physical” and “virtual”")));
            // Compared as text. PlanMounts looks mount points up by this path, so two entries with
            // the same one would compete for a single line.
            if (const auto [at, added] = seen.emplace(mount.virtualPath.text, mount.line); !added) {
                r.Fail(
                    mount.virtualPath.line,
                    Fill(Utf8(CliTr::tr("the virtual path %1 is named twice (first on line %2)")),
                         {mount.virtualPath.text, std::to_string(at->second)}));
            }
            state.mounts.push_back(std::move(mount));
        }
    }
    // Set even when there are no entries, so that an empty exclusive list is acted on.
    state.mountsGiven = true;
}

}  // namespace

bool IsUtf8(std::string_view text) { return FirstNonUtf8Line(text) == 0; }

// nullptr means the state does not give the setting. The pointer leads into `settings` and ends
// with any change that moves its elements.
const Located* ServerState::Setting(std::string_view key) const {
    for (const auto& [setting, value] : settings)
        if (setting->key == key) return &value;
    return nullptr;
}

// Reads, checks and parses the file, then fills the state in an order that does not depend on the
// order of the keys: folder first, groups last. Throws CommandFailed at the first fault found.
ServerState ReadStateFile(const std::string& name) {
    const std::string bytes = ReadBytes(name);
    Reader r(name);
    // Checked before parsing, so that a wrong encoding is reported as such and not as a syntax
    // error somewhere else.
    if (const int line = FirstNonUtf8Line(bytes); line != 0)
        r.Fail(line, Utf8(CliTr::tr("the file is not UTF-8 text")));
    // Lives to the end of the function because the nodes and key views below point into it; the
    // state that is returned holds strings of its own.
    StateDocument document;
    try {
        document = StateDocument::Parse(bytes);
    } catch (const StateDocument::SyntaxError& error) {
        r.Fail(error.line, Fill(Utf8(CliTr::tr("not valid YAML: %1")), {error.message}));
    }
    const Node root(document, document.root());
    ServerState state;
    state.file = name;
    std::error_code error;
    // A relative "folder" is taken from where the state file stands, not from where the command
    // runs: "data" in /etc/ftpd/a.yaml means /etc/ftpd/data. Standard input has no place of its
    // own, so there it is the current directory.
    const fs::path base =
        name == "-" ? fs::current_path(error) : fs::absolute(fs::path(name), error).parent_path();
    const auto pairs =
        r.Pairs(root, Utf8(CliTr::tr("the file")),
                Names({"folder", "definition", "settings", "users", "groups", "mounts"}));
    // The folder first: every other path is relative to it.
    for (const auto& [key, value] : pairs) {
        if (key != "folder") continue;
        state.folder = r.Path(value, key, base, true).text;
        if (!fs::is_directory(state.folder, error))
            r.Fail(Reader::Line(value),
                   Fill(Utf8(CliTr::tr("%1 is not a folder")), {state.folder.string()}));
    }
    // Path refuses an empty text, so an empty folder here can only mean that the key is missing.
    if (state.folder.empty()) r.Fail(1, Utf8(CliTr::tr("“folder” is missing")));
    // Held back until the loop is over, because "groups" may stand before "users" in the file.
    std::optional<Node> groups;
    for (const auto& [key, value] : pairs) {
        if (key == "definition") {
            // Need not exist: a missing definition is what PlanDesign plans a new server from.
            state.definition = r.Path(value, key, state.folder, false);
        } else if (key == "settings") {
            std::vector<std::string> known;
            for (const SettingKey& setting : kSettingKeys) known.emplace_back(setting.key);
            for (const auto& [setting, v] : r.Pairs(value, key, known)) {
                const auto& settingName = setting;  // see ReadUsers: not a binding in a lambda
                // The search cannot miss, as Pairs was given exactly this table's keys. "&*" turns
                // the iterator into the plain pointer that the state stores.
                const SettingKey* found =
                    &*std::find_if(kSettingKeys.begin(), kSettingKeys.end(),
                                   [&](const SettingKey& k) { return k.key == settingName; });
                Located located;
                switch (found->kind) {
                case SettingKind::Path:
                    // Only the root directory must exist beforehand; the data files may be named
                    // before they are there.
                    located = r.Path(v, setting, state.folder, setting == "root_directory");
                    break;
                case SettingKind::Number:
                    r.Expect(v, setting, Kind::Number);
                    located = {v.Scalar(), Reader::Line(v)};
                    break;
                case SettingKind::Switch:
                    // Stored as "true" or "false" whatever the spelling, since the planning code
                    // compares with these words.
                    located = {r.Bool(v, setting) ? "true" : "false", Reader::Line(v)};
                    break;
                case SettingKind::Text: located = {r.Text(v, setting), Reader::Line(v)}; break;
                }
                state.settings.emplace_back(found, std::move(located));
            }
        } else if (key == "users") {
            ReadUsers(r, value, state);
        } else if (key == "groups") {
            groups = value;
        } else if (key == "mounts") {
            ReadMounts(r, value, state);
        }
    }
    // Now every described user is in the list, and members can be matched with them.
    if (groups) ReadGroups(r, *groups, state);
    if (state.definition.text.empty()) {
        const Located* server = state.Setting("server_name");
        if (!server)
            r.Fail(1, Utf8(CliTr::tr("give “definition”, or “server_name” in “settings”")));
        // The name is derived from the server's: "main" in the folder /srv gives /srv/main.ftpd.
        // The line is that of "server_name", so messages about the definition point to the value
        // it came from.
        state.definition = {(state.folder / (server->text + ".ftpd")).string(), server->line};
    }
    return state;
}

}  // namespace ftpd::cli
