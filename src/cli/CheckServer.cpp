/*
 * Runs the whole check of a server: it reads the definition, follows the file names found there,
 * passes each text to its checker and returns one sorted list of findings. The helpers that the
 * checkers share for numbers, wording, file reading and line bytes are here too. The users file is
 * read before the mount and allow files because its facts are handed to both, but its findings are
 * held back so that they come after those of the mount file.
 */
#include <algorithm>
#include <system_error>
#include <utility>

#include "cli/Catalogue.h"
#include "cli/CheckParts.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LineList.h"

namespace ftpd::cli {
namespace fs = std::filesystem;

namespace {

fs::path Resolve(const fs::path& definitionFile, const std::string& name) {
    const fs::path path(name);
    // A relative name is taken from the folder of the definition file, not from the working
    // directory: “users.txt” named in /srv/ftp.ini becomes /srv/users.txt.
    if (path.is_absolute()) return path;
    return definitionFile.parent_path() / path;
}

}  // namespace

std::string AsFinding(const QString& sentence) {
    QString text = sentence;
    // The second letter must be lower case, so a sentence that starts with capitals such as “IP”
    // keeps them.
    if (text.size() > 1 && text[0].isUpper() && text[1].isLower()) text[0] = text[0].toLower();
    // 0x3002 is the ideographic full stop, which ends sentences in Chinese and Japanese.
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x3002))) text.chop(1);
    return Utf8(text);
}

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Eighteen digits at most, so the value stays below the 64-bit limit of about 9.2 × 10^18 and
    // the loop cannot overflow. The sign is already gone and does not count, but leading zeros do.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<std::string> ReadCheckedFile(const fs::path& path, FindingSink& sink) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // Only a status that could be read is judged here, which stops a folder before it is opened.
    // If the query failed, the read below finds out why and reports it.
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        sink.Add(0, "not-a-file", Utf8(CliTr::tr("this is not a regular file")));
        return std::nullopt;
    }
    try {
        auto bytes = ReadWholeFile(path);
        if (!bytes) sink.Add(0, "missing-file", Utf8(CliTr::tr("the file does not exist")));
        return bytes;
    } catch (const FileError& e) {
        sink.Add(0, "unreadable-file",
                 Fill(Utf8(CliTr::tr("the file cannot be read: %1")), {e.reason()}));
        return std::nullopt;
    }
}

bool CheckLineBytes(int line, std::string_view text, FindingSink& sink) {
    // An overlong line is not searched for NUL bytes, so it gets one finding.
    if (text.size() > kMaxLineBytes) {
        sink.Add(
            line, "line-too-long",
            Fill(Utf8(CliTr::tr("the line is %1 bytes long; readers take at most 511 bytes a line "
                                "and split the rest off as further lines")),
                 {std::to_string(text.size())}));
        return false;
    }
    if (text.find('\0') != std::string_view::npos) {
        sink.Add(line, "binary-data", Utf8(CliTr::tr("the line holds binary data (a NUL byte)")));
        return false;
    }
    return true;
}

std::vector<Finding> CheckServer(const fs::path& definitionFile) {
    std::vector<Finding> findings;
    FindingSink definitionSink(findings, definitionFile.string());
    const auto definitionText = ReadCheckedFile(definitionFile, definitionSink);
    if (!definitionText) return findings;
    const DefinitionFacts facts = CheckDefinitionText(*definitionText, definitionSink);

    // The users file first: the mount owners and the allow entries are checked against it.
    std::vector<Finding> usersFindings;
    // `known` stays false if no users file is named or it cannot be read, and the later checks
    // then skip their name lookups.
    UsersFacts users;
    if (!facts.usersFile.empty()) {
        const fs::path path = Resolve(definitionFile, facts.usersFile);
        FindingSink sink(usersFindings, path.string());
        if (auto text = ReadCheckedFile(path, sink)) {
            users = CheckUsersText(std::move(*text), sink);
            // Set after the assignment above, which replaces the whole of `users`. The mount and
            // allow messages quote this path.
            users.file = path.string();
        }
    }
    if (!facts.vfsFile.empty()) {
        const fs::path path = Resolve(definitionFile, facts.vfsFile);
        FindingSink sink(findings, path.string());
        if (const auto text = ReadCheckedFile(path, sink)) CheckVfsText(*text, users, sink);
    }
    findings.insert(findings.end(), usersFindings.begin(), usersFindings.end());
    if (!facts.allowFile.empty()) {
        const fs::path path = Resolve(definitionFile, facts.allowFile);
        FindingSink sink(findings, path.string());
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone does not count as
        // missing here and goes on to ReadCheckedFile. A file that is missing while ipCheckMode is
        // 0 gives no finding at all.
        const bool missing = fs::symlink_status(path, ec).type() == fs::file_type::not_found;
        // No allow file allows no address, as Finish means it when it writes none: that
        // matters only while the server checks client addresses.
        if (missing && facts.ipCheckMode != 0) {
            sink.Add(0, "no-address-allowed",
                     Fill(Utf8(CliTr::tr(
                              "the file does not exist, so no client address is allowed: with "
                              "IPCHK %1 only users whose IP checking is disabled can log in")),
                          {std::to_string(facts.ipCheckMode)}));
        } else if (const auto text = missing ? std::nullopt : ReadCheckedFile(path, sink)) {
            const std::size_t entries = CheckAllowText(*text, users, sink);
            // ipCheckOff is asked rather than ipCheckMode, which is also 0 when IPCHK is absent or
            // invalid.
            if (entries > 0 && facts.ipCheckOff) {
                sink.Warn(0, "ip-check-off",
                          Fill(Utf8(CliTr::tr("IPCHK is 0 in %1, so the server checks no client "
                                              "address and the entries of this file have no "
                                              "effect")),
                               {definitionFile.string()}));
            }
        }
    }
    // File by file as they were checked, and within a file by line, as an editor shows them.
    std::vector<std::string> order;
    for (const Finding& f : findings)
        if (std::find(order.begin(), order.end(), f.file) == order.end()) order.push_back(f.file);
    const auto rank = [&order](const Finding& f) {
        return std::find(order.begin(), order.end(), f.file) - order.begin();
    };
    std::stable_sort(findings.begin(), findings.end(), [&](const Finding& a, const Finding& b) {
        return std::pair(rank(a), a.line) < std::pair(rank(b), b.line);
    });
    return findings;
}

}  // namespace ftpd::cli
