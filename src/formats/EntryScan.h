#pragma once
// Reading a line-list file entry by entry without building the list, through the one
// reader (LineListReader.h): the forms the look-ups and the streamed edits call.
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "formats/Descriptor.h"
#include "formats/FileIO.h"
#include "formats/LineList.h"
#include "formats/LineListReader.h"

namespace ftpd {

// Hands every entry of the file open at `fd`, from its start, in file order with repeats,
// to `visit(entry)`, in blocks of at most 1 MiB; returns the first over-long line. `fd` < 0
// is a missing file, which has no entries. Throws FileError naming `path`.
template <class Visit>
std::optional<LongLine> ScanOpenFileEntries(int fd, const std::string& path, Visit&& visit) {
    return ReadEntriesAt(fd, path, std::size_t{1} << 20, visit);
}

// The same for the file at `path`, opened here.
template <class Visit>
std::optional<LongLine> ScanFileEntries(const std::string& path, Visit&& visit) {
    const Descriptor fd(OpenRegularForReading(path));
    return ScanOpenFileEntries(fd.get(), path, std::forward<Visit>(visit));
}

// Whether `entry` is a record of the user `name`: its field 0 (up to the first ":", or the
// whole entry) is `name` byte for byte. A name holding ":" has no record.
inline bool IsRecordOf(std::string_view entry, std::string_view name) {
    if (entry.size() < name.size() || std::memcmp(entry.data(), name.data(), name.size()) != 0)
        return false;
    return (entry.size() == name.size() || entry[name.size()] == ':') &&
           name.find(':') == std::string_view::npos;
}

}  // namespace ftpd
