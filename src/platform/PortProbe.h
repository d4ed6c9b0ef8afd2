#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace ftpd {

enum class PortStatus { Free, Used };

// Whether a TCP port can be taken by a server: a socket bound to it on all IPv4 addresses,
// without listening, and closed at once. A port outside 1..65535 cannot be bound.
// On Linux an ordinary user may not bind a port below 1024; such a refusal says nothing
// about the port, so the port is then looked up among the listening sockets instead.
PortStatus ProbePort(std::uint32_t port);

// The same, reading the socket tables from `procNet` (normally /proc/net) and with the
// bind done by `bind` (returning 0 or the errno), for tests.
using BindFunction = int (*)(std::uint16_t port);
PortStatus ProbePort(std::uint32_t port, BindFunction bind, const std::filesystem::path& procNet);

// Whether the text of /proc/net/tcp or tcp6 lists a socket listening on `port`.
bool TableHasListener(std::string_view table, std::uint16_t port);

}  // namespace ftpd
