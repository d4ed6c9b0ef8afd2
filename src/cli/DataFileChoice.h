#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ftpd::cli {

// The file a command works on: the one named on the command line, or else the one file of
// its kind in the current folder, as the wizard's Edit actions find it.
//
// Required: no file named and none or several in the folder is a usage error.
std::string RequiredDataFile(const std::optional<std::string>& given, std::string_view pattern,
                             std::string_view option);
// Optional: nullopt when none is named and the folder holds none or several.
std::optional<std::string> OptionalDataFile(const std::optional<std::string>& given,
                                            std::string_view pattern);

// A command that only reads `path` fails naming it when it is missing, instead of finding
// nothing in it: a mistyped file name must not look like an empty server.
void RequireExistingFile(const std::string& path);

// A path the definition may name: at most 255 bytes (usage error otherwise).
void CheckPathFits(const std::string& path, std::string_view option);

}  // namespace ftpd::cli
