#include "platform/SystemdNotify.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "EnvironmentVariable.h"
#include "TempFolder.h"
#include "platform/UniqueFd.h"

namespace ftpd {
namespace {

// systemd's side: a datagram socket bound to `name` ("@..." in the abstract namespace).
UniqueFd Listen(const std::string& name) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.data(), name.size());
    if (name[0] == '@') address.sun_path[0] = '\0';
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() +
                                             (name[0] == '@' ? 0 : 1));
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), size), 0) << name;
    return fd;
}

std::string Receive(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1) return "(nothing)";
    char buffer[512];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    return n < 0 ? "(error)" : std::string(buffer, static_cast<std::size_t>(n));
}

// The host tells systemd its state with no library of systemd's: one datagram per message,
// to a socket named by a path or, after "@", in the abstract namespace.
TEST(NotifySocket, SendsEachStateAsOneDatagram) {
    const test::TempFolder folder("notify");
    const std::string names[] = {(folder / "notify").string(),
                                 "@ftpd-notify-test-" + std::to_string(::getpid())};
    for (const std::string& name : names) {
        UniqueFd systemd = Listen(name);
        test::EnvironmentVariable variable("NOTIFY_SOCKET", name);
        EXPECT_TRUE(StartedBySystemd());
        NotifySocket notify;
        ASSERT_TRUE(notify.valid()) << name << ": " << notify.error();
        EXPECT_TRUE(notify.Send("READY=1\nSTATUS=3 of 3 programs started"));
        EXPECT_EQ(Receive(systemd.get()), "READY=1\nSTATUS=3 of 3 programs started") << name;
        // A status cannot add an assignment of its own.
        EXPECT_TRUE(notify.SendStatus("STOPPING=1\n", "line 2\nREADY=1"));
        EXPECT_EQ(Receive(systemd.get()), "STOPPING=1\nSTATUS=line 2\\nREADY=1") << name;
        EXPECT_TRUE(NotifySystemd("STOPPING=1"));
        EXPECT_EQ(Receive(systemd.get()), "STOPPING=1") << name;
    }
}

TEST(NotifySocket, SaysWhyItCannotReachSystemd) {
    const struct {
        std::optional<std::string> variable;
        std::string error;
    } cases[] = {
        {std::nullopt, "NOTIFY_SOCKET is not set"},
        {"", "NOTIFY_SOCKET is not set"},
        {"run/notify", "NOTIFY_SOCKET is not a socket path"},
        {"/" + std::string(sizeof(sockaddr_un::sun_path), 'x'),
         "NOTIFY_SOCKET is not a socket path"},
    };
    for (const auto& c : cases) {
        test::EnvironmentVariable variable("NOTIFY_SOCKET", c.variable);
        NotifySocket notify;
        EXPECT_FALSE(notify.valid());
        EXPECT_EQ(notify.error(), c.error) << c.variable.value_or("(unset)");
        EXPECT_FALSE(notify.Send("READY=1"));
    }
}

}  // namespace
}  // namespace ftpd
