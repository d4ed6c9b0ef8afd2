/*
 * Finds the known name a mistyped word most likely meant. SuggestionFor takes the deepest command
 * the parse reached, gathers the words left unparsed there and above, and compares each with the
 * options or subcommands through NearestName, which ranks names by EditDistance. The first word
 * with a near but different name makes the message; without one the text is empty. NearestName
 * stands by itself and also serves the state file's unknown keys.
 */
#include "cli/Suggest.h"

#include <algorithm>

#include "cli/Catalogue.h"

namespace ftpd::cli {
namespace {

// Letters added, dropped, changed, and neighbours swapped, each counting one.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Three rows of the distance table are enough: the current one, the one before it, and the one
    // before that, which a swap of neighbours looks back to.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
            // "usre" against "user" costs one here, where two changed letters would cost two.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // After both swaps previous is the row just finished, before the one above it, and current
        // an old row to be overwritten.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// The command path as typed: "ftpdconf user".
std::string CommandPath(const CLI::App& app) {
    std::string path = app.get_name();
    for (const CLI::App* parent = app.get_parent(); parent != nullptr;
         parent = parent->get_parent())
        path = parent->get_name() + " " + path;
    return path;
}

// The deepest command the parse went into.
const CLI::App& DeepestCommand(const CLI::App& app) {
    const CLI::App* current = &app;
    while (true) {
        const std::vector<CLI::App*> parsed = current->get_subcommands();
        if (parsed.empty()) return *current;
        current = parsed.back();
    }
}

std::vector<std::string> OptionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::App* app = &command; app != nullptr; app = app->get_parent()) {
        for (const CLI::Option* option : app->get_options()) {
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
            for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        }
        // A parent's options are offered only if this command passes unknown words up to it.
        if (!app->get_fallthrough()) break;
    }
    return names;
}

std::vector<std::string> CommandNames(const CLI::App& command) {
    std::vector<std::string> names;
    // The empty filter asks CLI11 for all defined subcommands, where the call without arguments
    // gives the parsed ones. Nameless ones, such as option groups, cannot be typed.
    for (const CLI::App* sub : command.get_subcommands({}))
        if (!sub->get_name().empty()) names.push_back(sub->get_name());
    return names;
}

}  // namespace

std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& names) {
    // "--" and "-" are no letters of the word: "--lisen-port" is one letter off.
    const std::size_t dashes = std::min<std::size_t>(typed.find_first_not_of('-'), typed.size());
    // A third of the letters, but at least one: "usr" may be one off, "lisen-port" with its ten
    // letters three.
    const std::size_t allowed = std::max<std::size_t>(1, (typed.size() - dashes) / 3);
    std::optional<std::string> best;
    // One past the limit, so that the strict comparison below accepts a distance equal to it.
    // Among equals the earlier name stays.
    std::size_t bestDistance = allowed + 1;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(typed, name);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = name;
        }
    }
    return best;
}

std::string SuggestionFor(const CLI::App& app) {
    const CLI::App& command = DeepestCommand(app);
    // Words a command does not know fall through to the commands above it (the program's
    // own options may stand anywhere), so they are looked for there too.
    std::vector<std::string> words;
    for (const CLI::App* level = &command; level != nullptr; level = level->get_parent())
        for (const std::string& word : level->remaining()) words.push_back(word);
    for (const std::string& word : words) {
        // A lone "-" is treated as a command word, not an option.
        const bool option = word.size() > 1 && word.front() == '-';
        // "--name=value": the name is what was mistyped.
        const std::string typed = option ? word.substr(0, word.find('=')) : word;
        const std::vector<std::string> names = option ? OptionNames(command) : CommandNames(command);
        if (names.empty()) continue;
        const auto nearest = NearestName(typed, names);
        if (!nearest || *nearest == typed) continue;  // known, only misplaced
        const std::string path = CommandPath(command);
        return option ? Fill(Utf8(CliTr::tr("“%1” is not an option of %2: did you mean “%3”?")),
                             {typed, path, *nearest})
                      : Fill(Utf8(CliTr::tr("“%1” is not a command of %2: did you mean “%3”?")),
                             {typed, path, *nearest});
    }
    return {};
}

}  // namespace ftpd::cli
