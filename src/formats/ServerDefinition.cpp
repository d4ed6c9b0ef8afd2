/*
 * Turns the settings and the three data file names into key and value texts and hands them to the
 * profile-file update in one call. Numbers pass through the Signed overloads, texts go as they
 * are. Nothing is checked here, and an error thrown by the update passes on to the caller.
 */
#include "ServerDefinition.h"

#include <string>
#include <utility>
#include <vector>

#include "ProfileFile.h"

namespace ftpd {
namespace {

// "%d": an unsigned value above 2147483647 comes out negative, as the server expects.
std::string Signed(std::uint32_t value) { return std::to_string(static_cast<std::int32_t>(value)); }
// The type of the field picks the overload: 4294967295 in a std::uint32_t field becomes "-1", an
// int keeps its value.
std::string Signed(int value) { return std::to_string(value); }

}  // namespace

// The timeout switch has no key of its own: with timeoutEnabled 0, a timeoutSeconds of 600 is
// written as TIMEOUT 0 and the 600 is not stored.
void WriteServerDefinition(const ServerDefinition& d, const DataFilePaths& paths,
                           const std::filesystem::path& definitionFilePath) {
    // All 21 keys in one update, so the file is replaced once, whole.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"SERVER_NAME", d.serverName},
        {"SERVER_IP", d.serverIp},
        {"LISTEN_PORT", Signed(d.listenPort)},
        {"ALLOW_ANON", Signed(d.allowAnonymous)},
        {"USE_ANON_MAX", Signed(d.useAnonymousMax)},
        {"ANON_MAX", Signed(d.anonymousMax)},
        {"USE_USER_MAX", Signed(d.useUserMax)},
        {"USER_MAX", Signed(d.userMax)},
        {"USE_MAXUSER_PER_IP", Signed(d.useMaxUsersPerIp)},
        {"MAXUSER_PER_IP", Signed(d.maxUsersPerIp)},
        {"IPCHK", Signed(d.ipCheckMode)},
        {"IPCHK_DATA", Signed(d.checkDataConnectionIp)},
        {"PASV_IP_ROLLING", Signed(d.pasvIpRolling)},
        {"AUTO_CHOOSE_IP", Signed(d.autoChooseIp)},
        {"VFSFILE", paths.vfs},
        {"USRFILE", paths.user},
        {"IPFILE", paths.allow},
        {"USE_DATAPORT_RANGE", Signed(d.useDataPortRange)},
        {"PORT_FROM", Signed(d.portFrom)},
        {"PORT_TO", Signed(d.portTo)},
        {"TIMEOUT", Signed(d.timeoutEnabled ? d.timeoutSeconds : 0)},
    };
    WriteProfileStrings(definitionFilePath, "FTPD", keys);
}

}  // namespace ftpd
