/*
 * Decides whether a port is free by trying to bind it, and falls back on the kernel's socket
 * tables when the refusal comes from missing rights and not from the port. The full ProbePort
 * takes the bind function and the folder of the tables as parameters, and the short overload fills
 * in the real ones. The answer holds only for the moment of the call, since the probe socket is
 * closed before it returns.
 */
#include "platform/PortProbe.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace ftpd {
namespace {

constexpr std::uint32_t kFirstUnprivilegedPort = 1024;

// Returns 0 when the bind succeeds, otherwise the errno of the failing call.
int BindAllAddresses(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    int error = 0;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) error = errno;
    // The bind error is saved before this call, since close may change errno.
    close(fd);
    return error;
}

bool FileHasListener(const std::filesystem::path& path, std::uint16_t port) {
    std::ifstream in(path, std::ios::binary);
    // A table that cannot be opened counts as one without listeners.
    if (!in) return false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return TableHasListener(text, port);
}

// Takes the next word off the front of `rest`. An empty result means none is left, so a line that
// is too short needs no check of its own.
std::string_view NextWord(std::string_view& rest) {
    const auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const auto end = rest.find_first_of(" \t");
    const auto word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

}  // namespace

bool TableHasListener(std::string_view table, std::uint16_t port) {
    constexpr std::string_view kListen = "0A";
    while (!table.empty()) {
        const auto lineEnd = table.find('\n');
        std::string_view line = table.substr(0, lineEnd);
        table.remove_prefix(lineEnd == std::string_view::npos ? table.size() : lineEnd + 1);
        // "  0: 00000000:0015 00000000:0000 0A ..." (sl, local, remote, state)
        NextWord(line);
        const auto local = NextWord(line);
        NextWord(line);
        const auto state = NextWord(line);
        const auto colon = local.rfind(':');
        // This also skips the table's heading line, whose second word holds no colon.
        if (colon == std::string_view::npos || state != kListen) continue;
        const auto hex = local.substr(colon + 1);
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        // The port is in hexadecimal and has to be used up whole: 0015 is port 21.
        if (ec == std::errc() && ptr == hex.data() + hex.size() && value == port) return true;
    }
    return false;
}

PortStatus ProbePort(std::uint32_t port, BindFunction bindPort,
                     const std::filesystem::path& procNet) {
    // Tested before the cast, which would turn 65557 into 21.
    if (port == 0 || port > 65535) return PortStatus::Used;
    const auto port16 = static_cast<std::uint16_t>(port);
    const int error = bindPort(port16);
    if (error == 0) return PortStatus::Free;
    if (error == EACCES && port < kFirstUnprivilegedPort) {
        const bool listening =
            FileHasListener(procNet / "tcp", port16) || FileHasListener(procNet / "tcp6", port16);
        return listening ? PortStatus::Used : PortStatus::Free;
    }
    return PortStatus::Used;
}

PortStatus ProbePort(std::uint32_t port) { return ProbePort(port, &BindAllAddresses, "/proc/net"); }

}  // namespace ftpd
