#include "platform/SystemdNotify.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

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
    NotifySocket socket;
    return socket.Send(state);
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

// As sd_booted(3) tells: systemd makes this folder early at boot.
bool SystemdIsInit() { return ::access("/run/systemd/system/", F_OK) == 0; }

namespace {

constexpr std::uint64_t kAnswerMicroseconds = 2'000'000;

// libsystemd is loaded only here, at the stop, for its D-Bus client: linked, it and the
// eight libraries it needs cost every start of the service host time in the dynamic
// loader (one program to READY=1: about 3.0 ms with it, 2.2 ms without).
class SystemdLibrary {
public:
    SystemdLibrary() : handle_(::dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr) return;
        complete_ = Find(busNew, "sd_bus_new") && Find(setAddress, "sd_bus_set_address") &&
                    Find(start, "sd_bus_start") && Find(unref, "sd_bus_unref") &&
                    Find(openSystem, "sd_bus_open_system") &&
                    Find(setTimeout, "sd_bus_set_method_call_timeout") &&
                    Find(getString, "sd_bus_get_property_string") &&
                    Find(errorFree, "sd_bus_error_free") &&
                    Find(flushCloseUnref, "sd_bus_flush_close_unref");
    }
    ~SystemdLibrary() {
        if (handle_ != nullptr) ::dlclose(handle_);
    }
    SystemdLibrary(const SystemdLibrary&) = delete;
    SystemdLibrary& operator=(const SystemdLibrary&) = delete;
    bool usable() const { return complete_; }

    decltype(&sd_bus_new) busNew = nullptr;
    decltype(&sd_bus_set_address) setAddress = nullptr;
    decltype(&sd_bus_start) start = nullptr;
    decltype(&sd_bus_unref) unref = nullptr;
    decltype(&sd_bus_open_system) openSystem = nullptr;
    decltype(&sd_bus_set_method_call_timeout) setTimeout = nullptr;
    decltype(&sd_bus_get_property_string) getString = nullptr;
    decltype(&sd_bus_error_free) errorFree = nullptr;
    decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;

private:
    template <typename Function>
    bool Find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(::dlsym(handle_, name));
        return function != nullptr;
    }
    void* handle_;
    bool complete_ = false;
};

// systemd's own socket answers even when the D-Bus daemon has already stopped, as it may
// have during a shutdown; only root may use it.
sd_bus* ConnectToSystemd(const SystemdLibrary& systemd) {
    sd_bus* bus = nullptr;
    if (systemd.busNew(&bus) >= 0 &&
        systemd.setAddress(bus, "unix:path=/run/systemd/private") >= 0 && systemd.start(bus) >= 0) {
        return bus;
    }
    systemd.unref(bus);
    bus = nullptr;
    if (systemd.openSystem(&bus) >= 0) return bus;
    return nullptr;
}

}  // namespace

bool SystemIsShuttingDown() {
    if (!SystemdIsInit()) return false;
    const SystemdLibrary systemd;
    if (!systemd.usable()) return false;
    sd_bus* bus = ConnectToSystemd(systemd);
    if (bus == nullptr) return false;
    systemd.setTimeout(bus, kAnswerMicroseconds);
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without the C compound literal
    char* state = nullptr;
    int result =
        systemd.getString(bus, "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                          "org.freedesktop.systemd1.Manager", "SystemState", &error, &state);
    bool stopping = result >= 0 && state != nullptr && std::strcmp(state, "stopping") == 0;
    std::free(state);
    systemd.errorFree(&error);
    systemd.flushCloseUnref(bus);
    return stopping;
}

}  // namespace ftpd
