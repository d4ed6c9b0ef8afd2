/*
 * Checks how a port is judged used or free, and that the host's own IPv4 addresses are listed
 * properly. The kernel's socket tables are tested first as plain text, then as files in a
 * temporary folder that ProbePort reads in place of the real ones. There the bind is a function
 * returning a chosen error number, so outcomes that depend on privilege can be tested under any
 * user. One test goes without both substitutes and opens a real listening socket.
 */
#include "platform/PortProbe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/HostAddresses.h"

namespace ftpd {
namespace {

// Two lines of /proc/net/tcp: a socket listening on port 21 (0x15), one connected on 8080.
constexpr const char* kTcpTable =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid\n"
    "   0: 00000000:0015 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0\n"
    "   1: 0100007F:1F90 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1000\n";
// Port 22 is 0x16, and 0A in the state column marks a listener. The wider IPv6 address means that
// the port has to be found by its colon, not by a fixed column.
constexpr const char* kTcp6Table =
    "  sl  local_address                         remote_address                        st\n"
    "   0: 00000000000000000000000000000000:0016 00000000000000000000000000000000:0000 0A\n";

TEST(PortProbeTest, ListeningSocketsAreFoundInTheKernelTables) {
    EXPECT_TRUE(TableHasListener(kTcpTable, 21));
    EXPECT_FALSE(TableHasListener(kTcpTable, 8080)) << "connected, not listening";
    EXPECT_FALSE(TableHasListener(kTcpTable, 22));
    EXPECT_TRUE(TableHasListener(kTcp6Table, 22));
    EXPECT_FALSE(TableHasListener("", 21));
    // The second line has the listening state but no colon, so there is no port to read and the
    // row must be passed over.
    EXPECT_FALSE(TableHasListener("garbage\n   0: nocolon 0A\n", 21));
}

// Lays out both tables as tcp and tcp6 in a folder of its own. Each stream is a temporary that
// closes at the end of its statement, so the contents are written out before a test probes.
class FakeProc : public ::testing::Test {
protected:
    FakeProc() {
        std::ofstream(dir / "tcp") << kTcpTable;
        std::ofstream(dir / "tcp6") << kTcp6Table;
    }
    // Must stay declared before dir, which is initialised from it.
    test::TempFolder temp{"ftpd-proc"};
    std::filesystem::path dir = temp.path();
};

TEST_F(FakeProc, APortRefusedForPrivilegeIsUsedOnlyWhenSomethingListensThere) {
    // Follows the errno convention: 0 means the bind worked, anything else is the reason it
    // failed.
    const BindFunction refused = [](std::uint16_t) { return EACCES; };
    EXPECT_EQ(ProbePort(21, refused, dir), PortStatus::Used);
    EXPECT_EQ(ProbePort(22, refused, dir), PortStatus::Used) << "an IPv6 listener counts";
    // Port 990 is in neither table, so here the refusal says something about the caller's rights
    // and nothing about the port.
    EXPECT_EQ(ProbePort(990, refused, dir), PortStatus::Free);
    // Above 1024 a refusal is a refusal.
    EXPECT_EQ(ProbePort(5000, refused, dir), PortStatus::Used);
}

TEST_F(FakeProc, OtherOutcomesOfTheBind) {
    const BindFunction bound = [](std::uint16_t) { return 0; };
    const BindFunction inUse = [](std::uint16_t) { return EADDRINUSE; };
    EXPECT_EQ(ProbePort(21, bound, dir), PortStatus::Free);
    // Neither table lists 990, so the bind's own answer must be enough here.
    EXPECT_EQ(ProbePort(990, inUse, dir), PortStatus::Used);
    // Ports a server cannot listen on are never "OK".
    EXPECT_EQ(ProbePort(0, bound, dir), PortStatus::Used);
    // 65536 does not fit the 16-bit argument of the bind function and would wrap to 0, so the
    // range has to be checked on the wider number.
    EXPECT_EQ(ProbePort(65536, bound, dir), PortStatus::Used);
}

TEST(PortProbeTest, ARealListenerMakesItsPortUsed) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // The port is still 0 from the initialiser, which lets the kernel pick a free one; getsockname
    // below tells which.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(fd, 1), 0);
    socklen_t length = sizeof(address);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::uint32_t port = ntohs(address.sin_port);
    EXPECT_EQ(ProbePort(port), PortStatus::Used);
    // No connection was ever made to this socket, so closing it frees the port at once.
    close(fd);
    EXPECT_EQ(ProbePort(port), PortStatus::Free);
}

TEST(HostAddressesTest, AddressesAreDottedQuadsWithoutLoopback) {
    for (const auto& address : HostIPv4Addresses()) {
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
        // rfind with position 0 can match only at the start, so this rejects the prefix 127. and
        // not a later "127.".
        EXPECT_NE(address.rfind("127.", 0), 0U) << address;
    }
}

}  // namespace
}  // namespace ftpd
