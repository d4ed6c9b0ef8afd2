#pragma once
#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd::cli {

// Of `names`, the one `typed` most likely meant: a few letters off (added, dropped, changed
// or two swapped), never more than a third of the word. nullopt when none is that close.
std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& names);

// For a command line that names a command or an option that does not exist, the message
// that says so and names the nearest one ("“usr” is not a command of ftpdconf: did you
// mean “user”?"). Empty when nothing unknown was typed, or nothing known is near it.
std::string SuggestionFor(const CLI::App& app);

}  // namespace ftpd::cli
