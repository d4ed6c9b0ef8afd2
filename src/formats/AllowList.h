#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FileIO.h"

namespace ftpd {

class LineList;

// A full dotted IPv4 address ("192.52.62.1"): four parts of one to three digits, each at
// most 255, and nothing else.
bool IsDottedQuad(std::string_view text);
// What an allow entry may name: a full dotted address, or its leading one to three parts
// ending with a dot ("192.52.62." for 192.52.62.*).
bool IsAllowedAddress(std::string_view text);

// "user@address".
std::string FormatAllowEntry(std::string_view userName, std::string_view address);

// The addresses listed under a user, in list order: every bare address entry, and the
// address of every user entry whose user part equals `userName`. Repeats are kept.
std::vector<std::string> AddressesOfUser(const LineList& allowLines, std::string_view userName);

// Adds "user@address" at the end of the list and writes the list to `allowFilePath`,
// unless the list holds that entry already (then nothing is written). Returns whether
// the list changed. Throws FileError naming the file.
bool AddAllowAddress(LineList& allowLines, std::string_view userName, std::string_view address,
                     const std::filesystem::path& allowFilePath);

// Removes "user@address" when present, then writes the list whether or not it changed.
// Returns whether an entry was removed. Throws FileError naming the file.
bool RemoveAllowAddress(LineList& allowLines, std::string_view userName, std::string_view address,
                        const std::filesystem::path& allowFilePath);

}  // namespace ftpd
