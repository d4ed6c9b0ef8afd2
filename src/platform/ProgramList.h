#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd {

// The program list file: one command line per line. A line ends at CR, and one LF directly
// after that CR belongs to the line end; a lone LF stays in the line. Byte 26 (Ctrl+Z) ends
// the file. Bytes of value 32 or less are trimmed from both ends of every line. Every line
// is an entry, also an empty one; equal lines stay separate entries; a line end after the
// last line adds none.
std::vector<std::string> ParseProgramList(std::string_view bytes);

// The line the installer writes to name `program`: its path, in double quotes (with "\"
// and "\"" escaped) when it holds a blank or a quoting character, so that it is split
// back into exactly that one argument. Ends with CR LF.
std::string ProgramListLine(const std::filesystem::path& program);

// Bytes of value 32 or less removed at both ends.
std::string_view TrimControls(std::string_view text);

}  // namespace ftpd
