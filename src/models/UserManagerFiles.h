#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/LineList.h"

namespace ftpd {

// Reads a data file into `list` (emptied first) and reports its first over-long line.
// An empty path names no file: the list stays empty. Throws FileError naming the file.
std::optional<LongLine> ReadDataFile(const std::string& path, LineList& list);

// Field 0 of a user record, without copying.
std::string_view UserNameField(std::string_view line);

// Index (list order) of the first record whose field 0 equals `name` byte for byte.
std::optional<std::size_t> FindUserLine(const LineList& userLines, std::string_view name);

}  // namespace ftpd
