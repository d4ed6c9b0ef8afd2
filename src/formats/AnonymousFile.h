#pragma once
// Unnamed temporary files, for data a command needs only while it runs (the sorted runs of
// a big file): made in the folder TMPDIR names, or /tmp, readable by their owner only and
// never linked into the folder, so that no other user can open one and a killed command
// leaves nothing behind.
#include <filesystem>

#include "formats/Descriptor.h"

namespace ftpd {

// TMPDIR when set and not empty, otherwise /tmp.
std::filesystem::path TemporaryFolder();

// A new unnamed file in `folder`, open for reading and writing, mode 0600; a descriptor of
// -1 with errno set when it cannot be made.
Descriptor MakeAnonymousFile(const std::filesystem::path& folder);

}  // namespace ftpd
