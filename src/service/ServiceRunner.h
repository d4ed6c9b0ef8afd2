#pragma once

namespace ftpd {

class TTaskKeeper;

// Runs `keeper` as the service under systemd: ServiceStart, READY=1 with a status line,
// then waits for SIGTERM while reaping every program as it ends; at SIGTERM sends
// STOPPING=1 and runs ServiceStop (unless the system is shutting down: the programs are then
// left to the system). Returns the exit status: 0 after a stop, 1 after a failed start.
// SIGTERM and SIGINT are blocked before the start, so a stop asked for during the start is
// handled right after it.
int RunAsService(TTaskKeeper& keeper);

}  // namespace ftpd
