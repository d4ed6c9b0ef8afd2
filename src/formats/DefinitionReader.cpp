/*
 * Turns the text of a definition file into a ReadDefinition. A table pairs each key with a
 * function that checks the value and stores it straight into a field of the result; one loop looks
 * up each key in the file's bytes and hands over what it finds. The first refused value ends the
 * reading and is reported with its line number, while absent keys leave their fields alone.
 */
#include "formats/DefinitionReader.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/ProfileFile.h"

namespace ftpd {
namespace {

// The writer writes "%d", so a count above 2147483647 reads back negative.
std::optional<std::int64_t> Decimal(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x", "+5" and " 7" are refused.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    if (value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
    return value;
}

}  // namespace

ReadDefinition ReadServerDefinition(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) throw FileError(FileError::Operation::Read, path, ENOENT);
    ReadDefinition result;
    // The functions below keep references into result, so it must stay in place until the loop
    // ends.
    ServerDefinition& d = result.definition;

    // Each key: how its value is taken. False refuses the value.
    using Take = std::function<bool(const std::string&)>;
    const auto number = [](std::uint32_t& field) -> Take {
        return [&field](const std::string& text) {
            const auto value = Decimal(text);
            if (!value) return false;
            // The cast brings back what "%d" made negative: -1294967296 becomes 3000000000 again.
            field = static_cast<std::uint32_t>(*value);
            return true;
        };
    };
    // The bound is inclusive: with highest 2, the values 0, 1 and 2 pass.
    const auto choice = [](int& field, int highest) -> Take {
        return [&field, highest](const std::string& text) {
            const auto value = Decimal(text);
            if (!value || *value < 0 || *value > highest) return false;
            field = static_cast<int>(*value);
            return true;
        };
    };
    const auto text = [](std::string& field) -> Take {
        return [&field](const std::string& value) {
            field = value;
            return true;
        };
    };
    const std::vector<std::pair<const char*, Take>> keys = {
        {"SERVER_NAME", text(d.serverName)},
        {"SERVER_IP", text(d.serverIp)},
        {"LISTEN_PORT", number(d.listenPort)},
        {"ALLOW_ANON", choice(d.allowAnonymous, 1)},
        {"USE_ANON_MAX", choice(d.useAnonymousMax, 1)},
        {"ANON_MAX", number(d.anonymousMax)},
        {"USE_USER_MAX", choice(d.useUserMax, 1)},
        {"USER_MAX", number(d.userMax)},
        {"USE_MAXUSER_PER_IP", choice(d.useMaxUsersPerIp, 1)},
        {"MAXUSER_PER_IP", number(d.maxUsersPerIp)},
        {"IPCHK", choice(d.ipCheckMode, 2)},
        {"IPCHK_DATA", choice(d.checkDataConnectionIp, 1)},
        {"PASV_IP_ROLLING", choice(d.pasvIpRolling, 1)},
        {"AUTO_CHOOSE_IP", choice(d.autoChooseIp, 1)},
        {"VFSFILE", text(result.paths.vfs)},
        {"USRFILE", text(result.paths.user)},
        {"IPFILE", text(result.paths.allow)},
        {"USE_DATAPORT_RANGE", choice(d.useDataPortRange, 1)},
        {"PORT_FROM", number(d.portFrom)},
        {"PORT_TO", number(d.portTo)},
        {"TIMEOUT",
         [&d](const std::string& value) {
             const auto seconds = Decimal(value);
             // Decimal lets values up to 4294967295 through, more than the signed 32-bit cast
             // below can keep.
             if (!seconds || *seconds < 0 || *seconds > INT32_MAX) return false;
             d.timeoutEnabled = *seconds != 0 ? 1 : 0;
             if (*seconds != 0) d.timeoutSeconds = static_cast<std::int32_t>(*seconds);
             return true;
         }},
    };
    // Table order, not file order, decides which problem is reported: with LISTEN_PORT and PORT_TO
    // both bad, it is LISTEN_PORT wherever the lines stand.
    for (const auto& [key, take] : keys) {
        const ProfileValue found = ReadProfileString(*bytes, "FTPD", key);
        if (!found.found) continue;
        // Set before the value is checked, so a file whose only key has a bad value still counts
        // as a definition file.
        result.anyKey = true;
        if (!take(found.value)) {
            result.problem = DefinitionValueProblem{key, found.value, found.lineNumber};
            return result;
        }
    }
    return result;
}

}  // namespace ftpd
