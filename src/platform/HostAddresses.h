#pragma once
#include <string>
#include <vector>

namespace ftpd {

// The IPv4 addresses of the interfaces that are up, loopback left out, as "a.b.c.d", in
// the order the system reports them. Empty when they cannot be obtained.
std::vector<std::string> HostIPv4Addresses();

}  // namespace ftpd
