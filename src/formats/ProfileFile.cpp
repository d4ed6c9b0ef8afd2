#include "ProfileFile.h"

#include <optional>

#include "lists/AsciiCase.h"
#include "FileError.h"
#include "FileIO.h"
#include "FileLock.h"

namespace ftpd {
namespace {

constexpr std::string_view kNewLineEnd = "\r\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// One line of the file: its text and its own line end ("\r\n", "\n" or none).
struct ProfileLine {
    std::string text;
    std::string end;
};

std::vector<ProfileLine> SplitLines(std::string_view bytes) {
    std::vector<ProfileLine> lines;
    while (!bytes.empty()) {
        std::size_t newline = bytes.find('\n');
        if (newline == std::string_view::npos) {
            lines.push_back({std::string(bytes), ""});
            break;
        }
        std::size_t textEnd = newline > 0 && bytes[newline - 1] == '\r' ? newline - 1 : newline;
        lines.push_back({std::string(bytes.substr(0, textEnd)),
                         std::string(bytes.substr(textEnd, newline + 1 - textEnd))});
        bytes.remove_prefix(newline + 1);
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The section name of a header line ("[name]", blanks allowed around and inside the
// brackets), or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view text, bool firstLine) {
    if (firstLine && text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    text = Trim(text);
    if (!text.starts_with('[')) return std::nullopt;
    text.remove_prefix(1);
    std::size_t close = text.find(']');
    return Trim(text.substr(0, close == std::string_view::npos ? text.size() : close));
}

// Where the value of a "key=value" line starts, when the line holds `key`.
std::optional<std::size_t> ValueStart(std::string_view text, std::string_view key) {
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    if (!EqualIgnoringAsciiCase(Trim(text.substr(0, equals)), key)) return std::nullopt;
    std::size_t start = equals + 1;
    while (start < text.size() && IsBlank(text[start])) ++start;
    return start;
}

struct SectionRange {
    std::size_t header;  // index of the header line
    std::size_t end;     // index of the next header, or the number of lines
};

std::optional<SectionRange> FindSection(const std::vector<ProfileLine>& lines,
                                        std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionName(lines[i].text, i == 0);
        if (!name || !EqualIgnoringAsciiCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].text, false)) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

void EnsureLineEnd(ProfileLine& line) {
    if (line.end.empty()) line.end = kNewLineEnd;
}

}  // namespace

std::string UpdateProfileText(std::string_view text, std::string_view section,
                              const std::vector<std::pair<std::string, std::string>>& keys) {
    std::vector<ProfileLine> lines = SplitLines(text);
    std::optional<SectionRange> range = FindSection(lines, section);
    if (!range) {
        if (!lines.empty()) EnsureLineEnd(lines.back());  // never glue onto a last line
        std::string header(1, '[');
        header.append(section).push_back(']');
        lines.push_back({std::move(header), std::string(kNewLineEnd)});
        range = SectionRange{lines.size() - 1, lines.size()};
    }

    for (const auto& [key, value] : keys) {
        bool replaced = false;
        for (std::size_t i = range->header + 1; i < range->end && !replaced; ++i) {
            if (SectionName(lines[i].text, i == 0)) continue;
            if (auto start = ValueStart(lines[i].text, key)) {
                lines[i].text.replace(*start, std::string::npos, value);
                replaced = true;
            }
        }
        if (replaced) continue;
        // After the section's last line that is not blank, so that blank lines before
        // the next section stay where they are.
        std::size_t at = range->end;
        while (at > range->header + 1 && Trim(lines[at - 1].text).empty()) --at;
        EnsureLineEnd(lines[at - 1]);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     {key + "=" + value, std::string(kNewLineEnd)});
        ++range->end;
    }

    std::string out;
    out.reserve(text.size() + 64 * keys.size());
    for (const ProfileLine& line : lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

void WriteProfileStrings(const std::filesystem::path& path, std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& keys) {
    // A line break inside a value would end its line and turn the rest into another line.
    for (const auto& [key, value] : keys) {
        if (key.empty() || key.find_first_of("\r\n=[") != std::string::npos)
            throw FileError(FileError::Operation::Write, path,
                            "\u201C" + key + "\u201D cannot be a key of this file");
        if (value.find_first_of("\r\n") != std::string::npos)
            throw FileError(FileError::Operation::Write, path,
                            "the value of " + key + " holds a line break, which would split it");
    }
    FileLock lock(path);
    std::optional<std::string> old = ReadWholeFile(path);
    // The definition file is updated where it is, like the platform's profile writer: a
    // folder closed to new files does not stop an update of a file that may be written.
    WriteFileAtomically(path, UpdateProfileText(old ? *old : std::string(), section, keys),
                        NewFileMode::Default, FolderRefuses::RewriteInPlace);
}

ProfileValue ReadProfileString(std::string_view text, std::string_view section,
                               std::string_view key) {
    std::vector<ProfileLine> lines = SplitLines(text);
    std::optional<SectionRange> range = FindSection(lines, section);
    if (!range) return {};
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (auto start = ValueStart(lines[i].text, key)) {
            return {true, std::string(Trim(std::string_view(lines[i].text).substr(*start))),
                    static_cast<int>(i + 1)};
        }
    }
    return {};
}

}  // namespace ftpd
