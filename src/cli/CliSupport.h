#pragma once
#include <CLI/CLI.hpp>

#include <string>

#include "cli/Catalogue.h"

namespace ftpd::cli {

// A subcommand whose help texts are in the user's language.
inline CLI::App* AddSubcommand(CLI::App& parent, const std::string& name,
                               const std::string& description) {
    CLI::App* sub = parent.add_subcommand(name, description);
    sub->group(Utf8(CliTr::tr("Subcommands")));
    if (CLI::Option* help = sub->get_help_ptr()) help->group(Utf8(CliTr::tr("Options")));
    return sub;
}

}  // namespace ftpd::cli
