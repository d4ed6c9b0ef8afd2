#pragma once
// The lines two versions of a file share and the lines that differ, as diff(1) finds them
// (Myers' shortest edit script), grouped into the hunks of a unified diff.
#include <cstddef>
#include <string_view>
#include <vector>

namespace ftpd::cli {

enum class LineEdit { Keep, Remove, Add };

struct EditLine {
    LineEdit edit;
    std::size_t oldIndex;  // Keep and Remove: the line in `before`
    std::size_t newIndex;  // Keep and Add: the line in `after`
};

// The whole edit script from `before` to `after`: every line of both, in order. Past a
// large number of differences the middle is given as removed and added whole, so that
// the time and memory stay bounded.
std::vector<EditLine> EditScript(const std::vector<std::string_view>& before,
                                 const std::vector<std::string_view>& after);

struct Hunk {
    std::size_t from = 0;  // index into the script
    std::size_t to = 0;    // one past the last
};

// The hunks of the script with `context` unchanged lines around each change; changes
// closer than twice that share a hunk.
std::vector<Hunk> Hunks(const std::vector<EditLine>& script, std::size_t context);

}  // namespace ftpd::cli
