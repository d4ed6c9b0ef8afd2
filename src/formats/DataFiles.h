#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

namespace ftpd {

// The regular files of `folder` whose names match `pattern` ("*.user"; "*" and "?" as in
// a shell, case-sensitive), sorted by name, so "the first match" is always the same file.
std::vector<std::filesystem::path> FindDataFiles(const std::filesystem::path& folder,
                                                 std::string_view pattern);

}  // namespace ftpd
