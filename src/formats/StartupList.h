#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace ftpd {

inline constexpr const char* kStartupListFileName = "ftpharbor.startup";

// "ftpdstart " and the part of the definition path after its last "/" (all of it when
// it holds none).
std::string StartupEntryFor(std::string_view definitionFilePath);

// Adds the entry for `definitionFilePath` to the start-up list unless it holds it already
// (then the file is not touched); otherwise rewrites the list in line-list order with the
// entry at the end, holding the list's lock from the read to the write; where the folder
// refuses new files, a list that may be written is rewritten in place. Throws FileError
// naming the list.
void AddStartupEntry(std::string_view definitionFilePath,
                     const std::filesystem::path& startupListPath = kStartupListFileName);

}  // namespace ftpd
