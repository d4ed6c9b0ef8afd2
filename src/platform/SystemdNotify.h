#pragma once
#include <sys/socket.h>
#include <sys/un.h>

#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace ftpd {

// Whether systemd started this program and listens for its state (NOTIFY_SOCKET is set).
bool StartedBySystemd();

// Sends state lines to systemd ("READY=1", "STOPPING=1", "STATUS=..."), separated by "\n".
// Returns false when systemd could not be told (or is not listening).
bool NotifySystemd(std::string_view state);

// systemd's notification socket (NOTIFY_SOCKET), opened once and kept, so that the service
// can still tell systemd its state when it holds as many descriptors as it may.
class NotifySocket {
public:
    // Opens the socket; `error()` says why when that failed (NOTIFY_SOCKET unset or unusable).
    NotifySocket();
    bool valid() const { return fd_.valid(); }
    const std::string& error() const { return error_; }

    // Sends state lines ("READY=1", "STOPPING=1"...), separated by "\n". False when it could
    // not be sent.
    bool Send(std::string_view state) const;
    // STATUS=`text`, with control characters escaped so the text cannot add assignments.
    bool SendStatus(std::string_view prefix, std::string_view text) const;

private:
    UniqueFd fd_;
    sockaddr_un address_{};
    socklen_t addressSize_ = 0;
    std::string error_;
};

// Whether systemd is the running init (it then reloads units itself on request), as opposed
// to a system where unit files can only be prepared offline.
bool SystemdIsInit();

// Whether the system is shutting down (systemd's state "stopping"). False when it cannot
// be told, so that a stop then does its full work.
bool SystemIsShuttingDown();

}  // namespace ftpd
