#include "platform/SystemdNotify.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-daemon.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ftpd {

bool StartedBySystemd() {
    const char* socket = std::getenv("NOTIFY_SOCKET");
    return socket != nullptr && *socket != '\0';
}

bool NotifySystemd(std::string_view state) {
    std::string text(state);
    return sd_notify(0, text.c_str()) > 0;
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
    sd_bus_set_method_call_timeout(bus, kAnswerMicroseconds);
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without the C compound literal
    char* state = nullptr;
    int result = sd_bus_get_property_string(bus, "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                                            "org.freedesktop.systemd1.Manager", "SystemState", &error,
                                            &state);
    bool stopping = result >= 0 && state != nullptr && std::strcmp(state, "stopping") == 0;
    std::free(state);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return stopping;
}

}  // namespace ftpd
