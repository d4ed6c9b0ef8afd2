#pragma once
#include <string>

namespace ftpd {

// The short text the service host and its installer give for a file that cannot be opened,
// read or written, by the system's error number: "File not found", "File access denied",
// "Disk full", ... and "I/O error N" for any other number.
std::string FileErrorText(int errorNumber);

}  // namespace ftpd
