/*
 * Checks the text of the definition file: finds the [FTPD] section, reads the keys listed in kKeys
 * from it and judges each by its kind. What concerns several keys at once (an empty address, the
 * passive port range) comes after the loop, from the `values` map that the loop filled. The
 * DefinitionFacts returned carry the names of the three data files and the lines where they stand,
 * for the checks of those files. Without the section, `readable` stays false and no key is looked
 * at.
 */
#include <array>
#include <map>

#include "cli/Catalogue.h"
#include "cli/CheckParts.h"
#include "cli/RawLines.h"
#include "formats/AllowList.h"
#include "lists/AsciiCase.h"
#include "formats/FormatLimits.h"
#include "formats/PassiveRange.h"
#include "formats/ProfileFile.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {
namespace {

constexpr std::string_view kSection = "FTPD";

// Also takes a carriage return off the end, which a line from a file with Windows line ends may
// still carry. The result is a view into `text`, not a copy.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The line of the "[FTPD]" header, 0 when there is none.
int SectionLine(std::string_view text) {
    // The first match counts, in upper or lower case and with blanks inside the brackets: `[ ftpd
    // ]` is accepted. The size test keeps front and back from being called on an empty line.
    for (const RawLine& line : SplitRawLines(text)) {
        const std::string_view t = Trimmed(line.text);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']' &&
            EqualIgnoringAsciiCase(Trimmed(t.substr(1, t.size() - 2)), kSection)) {
            return line.number;
        }
    }
    return 0;
}

enum class Kind { Text, Address, Flag, Port, Count, IpCheck, Timeout, FilePath };

struct KeySpec {
    const char* key;
    Kind kind;
};

// The 21 keys, in the order the wizard writes them.
constexpr std::array<KeySpec, 21> kKeys{{
    {"SERVER_NAME", Kind::Text},        {"SERVER_IP", Kind::Address},
    {"LISTEN_PORT", Kind::Port},        {"ALLOW_ANON", Kind::Flag},
    {"USE_ANON_MAX", Kind::Flag},       {"ANON_MAX", Kind::Count},
    {"USE_USER_MAX", Kind::Flag},       {"USER_MAX", Kind::Count},
    {"USE_MAXUSER_PER_IP", Kind::Flag}, {"MAXUSER_PER_IP", Kind::Count},
    {"IPCHK", Kind::IpCheck},           {"IPCHK_DATA", Kind::Flag},
    {"PASV_IP_ROLLING", Kind::Flag},    {"AUTO_CHOOSE_IP", Kind::Flag},
    {"VFSFILE", Kind::FilePath},        {"USRFILE", Kind::FilePath},
    {"IPFILE", Kind::FilePath},         {"USE_DATAPORT_RANGE", Kind::Flag},
    {"PORT_FROM", Kind::Port},          {"PORT_TO", Kind::Port},
    {"TIMEOUT", Kind::Timeout},
}};

// `number` is empty for a missing key, for a kind that is not numeric and for text that does not
// parse, so a comparison such as `number == 0` is false in all three cases.
struct KeyValue {
    bool found = false;
    std::string text;
    int line = 0;
    std::optional<std::int64_t> number;
};

}  // namespace

DefinitionFacts CheckDefinitionText(std::string_view text, FindingSink& sink) {
    DefinitionFacts facts;
    const int sectionLine = SectionLine(text);
    if (sectionLine == 0) {
        sink.Add(0, "missing-section", Utf8(CliTr::tr("the file has no section [FTPD]")));
        return facts;
    }
    facts.readable = true;

    std::map<std::string, KeyValue, std::less<>> values;
    for (const KeySpec& spec : kKeys) {
        const ProfileValue read = ReadProfileString(text, kSection, spec.key);
        KeyValue value;
        value.found = read.found;
        value.text = std::string(Trimmed(read.value));
        // A missing key has no line of its own, so findings and facts about it point to the
        // section header.
        value.line = read.found ? read.lineNumber : sectionLine;
        if (!read.found) {
            sink.Add(sectionLine, "missing-key",
                     Fill(Utf8(CliTr::tr("key %1 is missing from section [FTPD]")), {spec.key}));
            // The entry is stored even for a missing key: the look-ups after the loop dereference
            // find() without a test, so they rely on each key of kKeys being in the map.
            values[spec.key] = value;
            continue;
        }
        // Names the kinds that are not numbers, so a kind added to the enum is parsed as a number
        // unless it is excluded here.
        const bool numeric =
            spec.kind != Kind::Text && spec.kind != Kind::Address && spec.kind != Kind::FilePath;
        if (numeric) {
            value.number = ParseDecimal(value.text);
            if (!value.number) {
                sink.Add(value.line, "not-a-number",
                         Fill(Utf8(CliTr::tr("%1 is not a whole number: “%2”")),
                              {spec.key, value.text}));
            }
        }
        // Dereferences `number`, so it may be called only after a test that there is one.
        const auto outside = [&](std::int64_t low, std::int64_t high) {
            sink.Add(value.line, "out-of-range",
                     Fill(Utf8(CliTr::tr("%1 is %2, outside %3 to %4")),
                          {spec.key, std::to_string(*value.number), std::to_string(low),
                           std::to_string(high)}));
        };
        switch (spec.kind) {
        case Kind::Text:
            if (value.text.size() > kMaxPathBytes)
                sink.Add(value.line, "too-long",
                         Fill(Utf8(CliTr::tr("%1 is %2 bytes long; at most %3")),
                              {spec.key, std::to_string(value.text.size()), "255"}));
            break;
        case Kind::Address:
            // An empty address passes here; whether it is a problem depends on AUTO_CHOOSE_IP and
            // is settled after the loop.
            if (!value.text.empty() && !IsDottedQuad(value.text))
                sink.Add(value.line, "bad-address",
                         Fill(Utf8(CliTr::tr("%1 “%2” is not an IPv4 address")),
                              {spec.key, value.text}));
            break;
        case Kind::Flag:
            if (value.number && *value.number != 0 && *value.number != 1)
                sink.Add(value.line, "out-of-range",
                         Fill(Utf8(CliTr::tr("%1 must be 0 or 1, not %2")),
                              {spec.key, std::to_string(*value.number)}));
            break;
        case Kind::Port:
            // The passive range is checked below, only while it is on.
            if (value.number && std::string_view(spec.key) == "LISTEN_PORT" &&
                (*value.number < 1 || *value.number > 65535))
                outside(1, 65535);
            break;
        case Kind::Count:
            // Applies to the maximums even while the USE_ flag beside them is 0.
            if (value.number && (*value.number < 1 || *value.number > 65535)) outside(1, 65535);
            break;
        case Kind::IpCheck:
            if (value.number && (*value.number < 0 || *value.number > 2)) outside(0, 2);
            break;
        case Kind::Timeout:
            if (value.number && *value.number != 0 &&
                (*value.number < 60 || *value.number > 100000))
                sink.Add(
                    value.line, "out-of-range",
                    Fill(Utf8(CliTr::tr("TIMEOUT is %1: it must be 0 (off) or from 60 to 100000")),
                         {std::to_string(*value.number)}));
            break;
        case Kind::FilePath:
            if (value.text.empty())
                sink.Add(value.line, "empty-path",
                         Fill(Utf8(CliTr::tr("%1 is empty: it must name a file")), {spec.key}));
            else if (value.text.size() > kMaxPathBytes)
                sink.Add(value.line, "too-long",
                         Fill(Utf8(CliTr::tr("%1 is %2 bytes long; at most %3")),
                              {spec.key, std::to_string(value.text.size()), "255"}));
            break;
        }
        values[spec.key] = value;
    }

    const auto number = [&](std::string_view key) { return values.find(key)->second.number; };
    const auto& ip = values.find("SERVER_IP")->second;
    if (ip.found && ip.text.empty() && number("AUTO_CHOOSE_IP") == 0) {
        sink.Add(ip.line, "no-address",
                 Utf8(CliTr::tr(
                     "SERVER_IP is empty while AUTO_CHOOSE_IP is 0: the server has no address "
                     "to listen on")));
    }
    if (number("USE_DATAPORT_RANGE") == 1) {
        const auto from = number("PORT_FROM");
        const auto to = number("PORT_TO");
        const int fromLine = values.find("PORT_FROM")->second.line;
        const int toLine = values.find("PORT_TO")->second.line;
        // CheckPassiveRange is given only ports that are numbers from 1 to 65535. With PORT_FROM 0
        // and PORT_TO 70000 both are reported one by one, and the range as a whole is not judged.
        bool rangeValid = from && to;
        for (const auto& [port, line, key] :
             {std::tuple{from, fromLine, "PORT_FROM"}, std::tuple{to, toLine, "PORT_TO"}}) {
            if (port && (*port < 1 || *port > 65535)) {
                sink.Add(line, "out-of-range",
                         Fill(Utf8(CliTr::tr("%1 is %2, outside %3 to %4")),
                              {key, std::to_string(*port), "1", "65535"}));
                rangeValid = false;
            }
        }
        // A listening port that is missing or no number is reported above; 0 lies in no range.
        // The server keeps such a range, so it is a warning, as on the page and in `design`.
        const std::int64_t listen = number("LISTEN_PORT").value_or(0);
        if (rangeValid) {
            if (const auto warning = CheckPassiveRange(*from, *to, listen)) {
                // The kind also decides the line: a reversed range is reported where PORT_FROM
                // stands, a clash with the listening port where LISTEN_PORT stands.
                const bool reversed = warning->kind == PassiveRangeWarning::Kind::Reversed;
                sink.Warn(reversed ? fromLine : values.find("LISTEN_PORT")->second.line,
                          reversed ? "reversed-range" : "port-in-passive-range",
                          AsFinding(PassiveRangeText(*warning)));
            }
        }
    }

    // For a missing key this gives an empty name and the line of the section header.
    const auto path = [&](std::string_view key, std::string& out, int& line) {
        const auto& v = values.find(key)->second;
        out = v.text;
        line = v.line;
    };
    path("VFSFILE", facts.vfsFile, facts.vfsLine);
    path("USRFILE", facts.usersFile, facts.usersLine);
    path("IPFILE", facts.allowFile, facts.allowLine);
    // Other values leave the mode at 0, so a mode of 0 does not by itself mean that checking is
    // off. With IPCHK=7 the mode is 0 and ipCheckOff is false; only a value that reads as 0 sets
    // ipCheckOff.
    if (const auto mode = number("IPCHK"); mode && (*mode == 1 || *mode == 2))
        facts.ipCheckMode = static_cast<int>(*mode);
    facts.ipCheckOff = number("IPCHK") == 0;
    return facts;
}

}  // namespace ftpd::cli
