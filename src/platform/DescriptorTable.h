#pragma once
#include <cstddef>

namespace ftpd {

// Grows this process's descriptor table at once to hold `descriptors` (within the limit on
// open files), for a caller about to open many while children share the table: a table
// that grows while it is shared first waits for an RCU grace period, at every doubling.
// Nothing is kept open; nothing fails (a table that cannot grow now grows when it must).
void GrowDescriptorTable(std::size_t descriptors);

}  // namespace ftpd
