#pragma once
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/LineList.h"
#include "lists/SortedList.h"

namespace ftpd {

// Reads a data file into `list` (emptied first) and reports its first over-long line.
// An empty path names no file: the list stays empty. Throws FileError naming the file.
std::optional<LongLine> ReadDataFile(const std::string& path, LineList& list);

// The entries of the data file at `path` as the line-list reader takes them (line ends
// removed, pieces of at most kMaxLineBytes, empty lines skipped), in file order with
// repeats, handed to `visit` without building a list; returns the first over-long line.
// For a command that needs a few entries of a big file it does not change. The file is
// read in blocks of a fixed size, so a file of any size costs one block of memory. A
// missing file has no entries. Throws FileError naming the file.
std::optional<LongLine> ForEachEntryOfFile(const std::string& path,
                                           const std::function<void(std::string_view)>& visit);

// The entries of the data file at `path`, as ForEachEntryOfFile hands them over, packed
// for a list box in one block the size of the file; returns the first over-long line.
// A missing file has no entries. Throws FileError naming the file.
std::optional<LongLine> ReadPackedEntries(const std::string& path, PackedEntries& entries);

// One user of a users file, found without keeping the file: the record the dialog would
// show for `name` (the first in list order), and the entries of the group box.
struct UserLookup {
    std::optional<std::string> record;
    std::vector<std::string> groups;  // each group field once, in no particular order
    std::optional<LongLine> longLine;
};
// Which groups a look-up gathers: every group of the file (for a command that checks a
// record's group against them), or what showing the found record needs.
enum class LookUpGroups { All, ForRecord };
// Reads the file once (twice for a record without a group field, when only its groups are
// asked for); a missing file holds no user. Throws FileError naming the file.
UserLookup LookUpUser(const std::string& usersFile, std::string_view name,
                      LookUpGroups groups = LookUpGroups::All);

// The addresses listed under `userName` in an IP allowing file (as AddressesOfUser gives
// them from the whole list), read once without keeping the file. Throws FileError.
std::vector<std::string> LookUpAddresses(const std::string& allowFile, std::string_view userName,
                                         std::optional<LongLine>& longLine);

// Field 0 of a user record, without copying.
std::string_view UserNameField(std::string_view line);

// Index (list order) of the first record whose field 0 equals `name` byte for byte.
std::optional<std::size_t> FindUserLine(const LineList& userLines, std::string_view name);

}  // namespace ftpd
