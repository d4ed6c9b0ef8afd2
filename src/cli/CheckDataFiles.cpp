/*
 * Checks the text of the three data files (users, virtual file system, allow list) and reports to
 * a FindingSink. Each check passes its file through ForEachEntry, which drops empty and repeated
 * lines and hands on the rest in file order, and then tests the parts of each line. CheckUsersText
 * comes first: the UsersFacts it returns let the other two look up owners, groups and users. Lines
 * that share a user name or a virtual path are gathered in a LinesByKey and reported once the
 * whole file is read, because which one counts can depend on the last of them.
 */
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "cli/Catalogue.h"
#include "cli/CheckParts.h"
#include "cli/RawLines.h"
#include "formats/AllowList.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"
#include "formats/MountLine.h"
#include "lists/ByteScan.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {
namespace fs = std::filesystem;
namespace {

// Into `fields`, which a caller reuses line after line rather than allocating each time.
void Split(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    // An empty line still gives one empty field, and a separator at the end gives an empty last
    // one (`a:b:` has three), so fields[0] exists after each call. The fields are views and last
    // only as long as the text behind `line`.
    fields.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

// The lines of a file, for sizing its tables before reading them.
std::size_t LinesIn(std::string_view text) {
    return CountByte(text, '\n') + 1;
}

// Readers skip empty lines and take a repeated line once, so neither is a finding.
// Returns the number of the line that readers keep first (0 for none).
// `tellAhead(line)` is told of each line a few lines before its check: the check's own
// look-ups can fetch their slots then.
struct NothingAhead {
    void operator()(const RawLine&) const {}
};
// Lines wait in a queue of eight: the ninth non-empty line causes the first to be checked, and
// those still waiting at the end are drained after the walk, so checks run in file order. `check`
// is called once for each distinct line that passes CheckLineBytes; `tellAhead` also sees repeats
// and lines that fail.
template <class Check, class Ahead = NothingAhead>
int ForEachEntry(std::string_view text, FindingSink& sink, Check check, Ahead tellAhead = {}) {
    ViewTable seen(LinesIn(text), false);
    int firstEntry = 0;
    // Each line's slot is fetched a few lines ahead of its turn: a look-up in a table of a
    // million lines otherwise waits on memory for each.
    constexpr std::size_t kAhead = 8;
    std::array<std::pair<RawLine, std::uint64_t>, kAhead> ahead;
    std::size_t waiting = 0;
    const auto take = [&](const RawLine& line, std::uint64_t hash) {
        // Repeats are judged by the whole line: two records of one user that differ in a later
        // field both pass here and are left to LinesByKey.
        if (!seen.Insert(line.text, hash, 0).second) return;
        // Set before the byte check, so a first line that fails it still counts as the one readers
        // keep first, though `check` never sees it.
        if (firstEntry == 0) firstEntry = line.number;
        if (!CheckLineBytes(line.number, line.text, sink)) return;
        check(line);
    };
    ForEachRawLine(text, [&](const RawLine& line) {
        if (line.text.empty()) return;
        const std::uint64_t hash = ViewTable::HashOf(line.text);
        seen.Prefetch(hash);
        tellAhead(line);
        if (waiting == kAhead) {
            // Both names refer to slot 0 itself, so the line has to be taken before the shift
            // overwrites it.
            const auto& [oldest, oldestHash] = ahead[0];
            take(oldest, oldestHash);
            std::move(ahead.begin() + 1, ahead.end(), ahead.begin());
            --waiting;
        }
        ahead[waiting++] = {line, hash};
    });
    for (std::size_t i = 0; i < waiting; ++i) take(ahead[i].first, ahead[i].second);
    return firstEntry;
}

// Lines that share a key (a user name, a virtual path); the keys view the text. Each key
// keeps its first line in the table; the later lines, few in a sound file, wait aside.
class LinesByKey {
public:
    explicit LinesByKey(std::size_t expected) : first_(expected) {}
    void Add(std::string_view key, int line) {
        const auto [index, added] = first_.Insert(key, static_cast<std::uint32_t>(line));
        if (!added) later_.emplace_back(index, line);
    }
    ViewTable& keys() { return first_; }

    // Readers keep the first line first and put every later one directly after it, so
    // among lines sharing a key they meet the first line of the file if it is one of
    // them, and otherwise the last. Each other line is told which one that is.
    template <class Text>
    void ReportRepeats(int firstEntry, const char* code, FindingSink& sink, Text text) {
        // Brings the later lines of one key together. The sort has to be stable to leave them in
        // file order, since the last number of a group is used as the last line with that key.
        std::stable_sort(later_.begin(), later_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> numbers;
        for (std::size_t at = 0; at < later_.size();) {
            const std::size_t index = later_[at].first;
            numbers.assign(1, static_cast<int>(first_.value(index)));
            for (; at < later_.size() && later_[at].first == index; ++at)
                numbers.push_back(later_[at].second);
            const int taken = numbers.front() == firstEntry ? numbers.front() : numbers.back();
            for (const int number : numbers)
                if (number != taken)
                    sink.Add(number, code, text(first_.key(index), std::to_string(taken)));
        }
    }

private:
    ViewTable first_;
    std::vector<std::pair<std::size_t, int>> later_;  // key index, line number
};

// The length is in bytes, not characters, so a name with accented letters in UTF-8 reaches the
// limit sooner. The 63 in the message is written out and has to change together with
// kMaxNameBytes.
void CheckNameLength(int line, Field what, std::string_view value, FindingSink& sink) {
    if (value.size() > kMaxNameBytes) {
        sink.Add(line, "too-long",
                 Fill(Utf8(CliTr::tr("%1 “%2” is %3 bytes long; at most %4")),
                      {Utf8(FieldName(what)), value, std::to_string(value.size()), "63"}));
    }
}

// The rule every path applies to a typed name, in the words of the dialogs.
void CheckCharacters(int line, Field what, std::string_view value, FindingSink& sink) {
    if (const auto problem = CheckNameCharacters(what, value)) {
        const bool control = problem->kind == FormatProblem::Kind::ControlCharacter;
        sink.Add(line, control ? "control-character" : "blank-at-end",
                 AsFinding(FormatProblemText(*problem)));
    }
}

}  // namespace

// Takes the text by value because the tables view `bytes` until their keys are moved at the end. A
// record with the wrong number of fields still gives its name and, with more than three fields,
// its group, so one bad record does not also make the mounts and allow entries that refer to it
// look unknown.
UsersFacts CheckUsersText(std::string bytes, FindingSink& sink) {
    UsersFacts facts;
    facts.known = true;
    const std::string_view text = bytes;
    std::vector<std::string_view> fields;
    LinesByKey linesOf(LinesIn(text));
    // Fields 1 and 4 to 9 are signed numbers, 10 and 11 unsigned.
    static const std::optional<Field> kNumberFields[] = {
        std::nullopt,          Field::Level,
        std::nullopt,          std::nullopt,
        Field::AccountAllowed, Field::DownloadLimit,
        Field::UploadLimit,    Field::Ratio,
        Field::MaxLogins,      Field::IpCheckingDisabled,
        Field::Downloaded,     Field::Uploaded};
    const int firstEntry = ForEachEntry(text, sink, [&](const RawLine& line) {
        Split(line.text, ':', fields);
        const std::string_view name = fields[0];
        if (fields.size() != 14) {
            sink.Add(
                line.number, "field-count",
                Fill(fields.size() < 14
                         ? Utf8(CliTr::tr("the user record has %1 fields, not 14"))
                         : Utf8(CliTr::tr("the user record has %1 fields, not 14: a “:” inside a "
                                          "field?")),
                     {std::to_string(fields.size())}));
        }
        // Nameless records stay out of the table, so several of them do not count as repeats of
        // one user.
        if (name.empty()) {
            sink.Add(line.number, "empty-user", Utf8(CliTr::tr("the user name is empty")));
        } else {
            linesOf.Add(name, line.number);
        }
        if (name.find('@') != std::string_view::npos)
            sink.Add(line.number, "at-in-user",
                     Fill(Utf8(CliTr::tr("the user name “%1” holds “@”")), {name}));
        CheckNameLength(line.number, Field::UserName, name, sink);
        CheckCharacters(line.number, Field::UserName, name, sink);
        if (fields.size() > 3) {
            facts.groups.Insert(fields[3], 0);
            CheckNameLength(line.number, Field::Group, fields[3], sink);
            CheckCharacters(line.number, Field::Group, fields[3], sink);
        }
        if (fields.size() != 14) return;  // shifted fields would only give noise

        if (fields[2].empty() && !name.empty()) {
            sink.Warn(line.number, "empty-password",
                      Fill(Utf8(CliTr::tr("user %1 has an empty password")), {name}));
        }
        for (std::size_t i = 1; i <= 11; ++i) {
            if (!kNumberFields[i]) continue;
            const auto value = ParseDecimal(fields[i]);
            const bool isUnsigned = i >= 10;
            // A number too large for its field gets the same finding as text that is no number:
            // 4294967295 passes in field 10 but not in field 5, where the top is 2147483647.
            // ParseDecimal returns 64 bits, which leaves room to test both ranges.
            const bool fits =
                value && (isUnsigned ? *value >= 0 && *value <= 4294967295LL
                                     : *value >= -2147483648LL && *value <= 2147483647LL);
            if (!fits) {
                sink.Add(line.number, "not-a-number",
                         Fill(Utf8(CliTr::tr("field %1 (%2) is not a whole number: “%3”")),
                              {std::to_string(i), Utf8(FieldName(*kNumberFields[i])), fields[i]}));
            } else if (i == 1 && (*value < 0 || *value > 4)) {
                sink.Add(line.number, "bad-level",
                         Fill(Utf8(CliTr::tr("level “%1” is not 0 to 4")), {fields[1]}));
            }
        }
        // An empty language passes; the others are compared exactly, so `ENG` is reported.
        const std::string_view language = fields[13];
        if (!language.empty() && language != "default" && language != "eng" && language != "cht" &&
            language != "jpn") {
            sink.Add(
                line.number, "bad-language",
                Fill(Utf8(CliTr::tr("language “%1” is not default, eng, cht or jpn")), {language}));
        }
    }, [&linesOf](const RawLine& line) {
        // Has to hash the same bytes that Split yields as fields[0] and LinesByKey::Add looks up.
        // Without a “:” the find gives npos, and the whole line is the name in both places.
        linesOf.keys().Prefetch(ViewTable::HashOf(line.text.substr(0, line.text.find(':'))));
    });
    linesOf.ReportRepeats(
        firstEntry, "repeated-user", sink, [](std::string_view name, std::string_view taken) {
            return Fill(
                Utf8(CliTr::tr("user %1 is also on line %2; readers take the record on line %2")),
                {name, taken});
        });
    // The repeats are reported before this, since they read their keys from the table that is
    // moved away here.
    facts.users = std::move(linesOf.keys());
    // The names and groups are copied out of the file's bytes, which then go: a million
    // users' records are some sixty megabytes and their names a sixth of that, and the
    // other files are checked while the facts are held.
    facts.names.reserve(facts.users.KeyBytes() + facts.groups.KeyBytes());
    // Both tables view `names` afterwards, so the reserve has to cover users and groups together:
    // if the second move made the vector grow, the user names already viewed would be left
    // dangling.
    facts.users.MoveKeysInto(facts.names);
    facts.groups.MoveKeysInto(facts.names);
    return facts;
}

// A line with the wrong number of fields still has its two paths checked if it has both; the
// fields after them are read only from a full record. Owners and groups are looked up only when a
// users file was read, so an unreadable one does not add a finding for each mount.
void CheckVfsText(std::string_view text, const UsersFacts& users, FindingSink& sink) {
    LinesByKey linesOf(LinesIn(text));
    enum class Kind { Missing, NotFolder, Folder };
    std::unordered_map<std::string_view, Kind> kinds;  // many lines share a folder
    std::vector<std::string_view> fields;
    bool hasRoot = false;
    const int firstEntry = ForEachEntry(text, sink, [&](const RawLine& line) {
        Split(line.text, '|', fields);
        if (fields.size() != 6) {
            sink.Add(
                line.number, "field-count",
                Fill(fields.size() < 6
                         ? Utf8(CliTr::tr("the mount line has %1 fields, not 6"))
                         : Utf8(CliTr::tr("the mount line has %1 fields, not 6: a “|” inside a "
                                          "path?")),
                     {std::to_string(fields.size())}));
            if (fields.size() < 2) return;
        }
        const std::string_view physical = fields[0];
        const std::string_view virtualPath = fields[1];
        if (physical.empty()) {
            sink.Add(line.number, "empty-physical-path",
                     Utf8(CliTr::tr("the physical path is empty")));
        } else {
            // Asks the file system once for each distinct path; the map's keys view `text`, which
            // outlives it.
            auto known = kinds.find(physical);
            if (known == kinds.end()) {
                // With an error code, status reports failure in its result instead of throwing, so
                // a path that cannot be examined ends up as missing or as no folder. Links are
                // followed: a link to a folder counts as a folder.
                std::error_code ec;
                const auto status = fs::status(fs::path(std::string(physical)), ec);
                const Kind kind = !fs::exists(status)         ? Kind::Missing
                                  : !fs::is_directory(status) ? Kind::NotFolder
                                                              : Kind::Folder;
                known = kinds.emplace(physical, kind).first;
            }
            if (known->second == Kind::Missing) {
                sink.Add(
                    line.number, "missing-folder",
                    Fill(Utf8(CliTr::tr("the physical folder %1 does not exist")), {physical}));
            } else if (known->second == Kind::NotFolder) {
                sink.Add(line.number, "not-a-folder",
                         Fill(Utf8(CliTr::tr("the physical path %1 is not a folder")), {physical}));
            }
        }
        if (virtualPath.empty()) {
            sink.Add(line.number, "empty-virtual-path",
                     Utf8(CliTr::tr("the virtual path is empty")));
        } else if (virtualPath.front() != '/') {
            sink.Add(line.number, "relative-virtual-path",
                     Fill(Utf8(CliTr::tr("the virtual path “%1” does not begin with /")),
                          {virtualPath}));
        } else {
            linesOf.Add(virtualPath, line.number);
            // A line with the wrong number of fields counts too, so a damaged root line is not
            // also reported as a missing root.
            if (virtualPath == "/") hasRoot = true;
        }
        if (fields.size() != 6) return;

        const std::string_view owner = fields[2];
        const std::string_view group = fields[3];
        if (users.known && owner != std::string_view(kDefaultOwner) &&
            !users.users.Contains(owner)) {
            sink.Add(
                line.number, "unknown-owner",
                Fill(Utf8(CliTr::tr("the owner user “%1” is neither default nor a user of %2")),
                     {owner, users.file}));
        }
        if (users.known && group != std::string_view(kDefaultOwner) &&
            !users.groups.Contains(group)) {
            sink.Add(
                line.number, "unknown-group",
                Fill(Utf8(CliTr::tr("the owner group “%1” is neither default nor a group of %2")),
                     {group, users.file}));
        }
        const std::string_view digits = fields[4];
        // `755` passes; `0755` fails on its length and `789` on its digits.
        const bool digitsOk =
            digits.size() == 3 && digits.find_first_not_of("01234567") == std::string_view::npos;
        if (!digitsOk) {
            sink.Add(
                line.number, "bad-permissions",
                Fill(Utf8(CliTr::tr("the permission digits “%1” are not three digits from 0 to 7")),
                     {digits}));
        }
        if (fields[5] != "r" && fields[5] != "n") {
            sink.Add(line.number, "bad-inherit-flag",
                     Fill(Utf8(CliTr::tr("the inherit flag “%1” is neither r nor n; it reads as no "
                                         "inheritance")),
                          {fields[5]}));
        }
    });
    linesOf.ReportRepeats(
        firstEntry, "repeated-virtual-path", sink,
        [](std::string_view path, std::string_view taken) {
            return Fill(Utf8(CliTr::tr(
                            "the virtual path %1 is also on line %2; readers take the mount line "
                            "on line %2")),
                        {path, taken});
        });
    if (!hasRoot) {
        sink.Add(0, "no-root",
                 Utf8(CliTr::tr("no mount line has the virtual path / (the server's root)")));
    }
}

// An entry is counted before its parts are looked at, so one with a bad address or an unknown user
// is in the total; empty lines, repeats and lines that fail CheckLineBytes are not.
std::size_t CheckAllowText(std::string_view text, const UsersFacts& users, FindingSink& sink) {
    std::size_t entries = 0;
    ForEachEntry(text, sink, [&](const RawLine& line) {
        ++entries;
        std::string_view address = line.text;
        const std::size_t at = line.text.find('@');
        if (at != std::string_view::npos) {
            const std::string_view user = line.text.substr(0, at);
            address = line.text.substr(at + 1);
            address = address.substr(0, address.find('@'));
            if (user.empty()) {
                sink.Add(line.number, "empty-user",
                         Utf8(CliTr::tr("the allow entry has no user name before “@”")));
            } else if (users.known && !users.users.Contains(user)) {
                sink.Add(line.number, "unknown-user",
                         Fill(Utf8(CliTr::tr("the allow entry names user %1, who is not in %2")),
                              {user, users.file}));
            }
        }
        if (address.empty()) {
            sink.Add(line.number, "empty-address", Utf8(CliTr::tr("the address is empty")));
            return;
        }
        CheckNameLength(line.number, Field::Address, address, sink);
        // An address over the limit already has its finding, so its form is not judged as well.
        if (address.size() <= kMaxNameBytes) {
            if (const auto problem = CheckAddress(address))
                sink.Add(line.number, "bad-address", AsFinding(FormatProblemText(*problem)));
        }
    }, [&users](const RawLine& line) {
        const std::size_t at = line.text.find('@');
        if (at != std::string_view::npos && users.known)
            users.users.Prefetch(ViewTable::HashOf(line.text.substr(0, at)));
    });
    return entries;
}

}  // namespace ftpd::cli
