#pragma once
#include <string_view>

namespace ftpd {

// Whether systemd started this program and listens for its state (NOTIFY_SOCKET is set).
bool StartedBySystemd();

// Sends state lines to systemd ("READY=1", "STOPPING=1", "STATUS=..."), separated by "\n".
// Returns false when systemd could not be told (or is not listening).
bool NotifySystemd(std::string_view state);

// Whether systemd is the running init (it then reloads units itself on request), as opposed
// to a system where unit files can only be prepared offline.
bool SystemdIsInit();

// Whether the system is shutting down (systemd's state "stopping"). False when it cannot
// be told, so that a stop then does its full work.
bool SystemIsShuttingDown();

}  // namespace ftpd
