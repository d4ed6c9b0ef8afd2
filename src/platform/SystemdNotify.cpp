/*
 * Tells systemd about the service through datagrams to its notification socket, and asks it over
 * D-Bus whether the system is stopping. The kept socket prepares its address once, and its sends
 * then need no new descriptor.
 */
#include "platform/SystemdNotify.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-daemon.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Journal.h"

namespace ftpd {

bool StartedBySystemd() {
    const char* socket = std::getenv("NOTIFY_SOCKET");
    return socket != nullptr && *socket != '\0';
}

bool NotifySystemd(std::string_view state) {
    // sd_notify needs a terminated string, which a string_view does not promise.
    std::string text(state);
    return sd_notify(0, text.c_str()) > 0;
}

NotifySocket::NotifySocket() {
    const char* name = std::getenv("NOTIFY_SOCKET");
    if (name == nullptr || *name == '\0') {
        error_ = "NOTIFY_SOCKET is not set";
        return;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::size_t length = std::strlen(name);
    // "@name" is a socket in the abstract namespace; anything else must be a path.
    if ((name[0] != '/' && name[0] != '@') || length >= sizeof address.sun_path) {
        // A name that fills sun_path is refused too, which leaves room for the terminating NUL.
        error_ = "NOTIFY_SOCKET is not a socket path";
        return;
    }
    std::memcpy(address.sun_path, name, length);
    if (name[0] == '@') address.sun_path[0] = '\0';
    fd_.reset(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd_) {
        error_ = std::strerror(errno);
        return;
    }
    address_ = address;
    // The size covers a path's NUL but not more than an abstract name's own bytes, since there
    // each further zero would count as part of the name. "/run/n" adds 6 + 1, "@n" adds 2 + 0.
    addressSize_ =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length + (name[0] == '@' ? 0 : 1));
}

bool NotifySocket::Send(std::string_view state) const {
    if (!fd_) return false;
    for (;;) {
        ssize_t sent = ::sendto(fd_.get(), state.data(), state.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address_), addressSize_);
        if (sent >= 0) return static_cast<std::size_t>(sent) == state.size();
        // Only an interrupted call is repeated; any other error ends the attempt.
        if (errno != EINTR) return false;
    }
}

bool NotifySocket::SendStatus(std::string_view prefix, std::string_view text) const {
    // The prefix goes out unescaped, so one holding assignments must end in a line feed, as in
    // "READY=1\n".
    std::string state(prefix);
    state += "STATUS=";
    state += EscapeControls(text);
    return Send(state);
}

bool SystemdIsInit() { return sd_booted() > 0; }

namespace {

constexpr std::uint64_t kAnswerMicroseconds = 2'000'000;

// systemd's own socket answers even when the D-Bus daemon has already stopped, as it may
// have during a shutdown; only root may use it.
sd_bus* ConnectToSystemd() {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, "unix:path=/run/systemd/private") >= 0 &&
        sd_bus_start(bus) >= 0) {
        return bus;
    }
    // The half-opened connection is released before the system bus is tried in its place.
    sd_bus_unref(bus);
    bus = nullptr;
    if (sd_bus_open_system(&bus) >= 0) return bus;
    return nullptr;
}

}  // namespace

bool SystemIsShuttingDown() {
    if (!SystemdIsInit()) return false;
    sd_bus* bus = ConnectToSystemd();
    if (bus == nullptr) return false;
    // Bounds the wait for an answer, so that a stop is not held up by a silent manager.
    sd_bus_set_method_call_timeout(bus, kAnswerMicroseconds);
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without the C compound literal
    char* state = nullptr;
    int result = sd_bus_get_property_string(
        bus, "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
        "org.freedesktop.systemd1.Manager", "SystemState", &error, &state);
    // A failed call leaves the answer at false; the string and the error are released on either
    // path.
    bool stopping = result >= 0 && state != nullptr && std::strcmp(state, "stopping") == 0;
    std::free(state);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return stopping;
}

}  // namespace ftpd
