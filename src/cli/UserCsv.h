#pragma once
namespace CLI {
class App;
}

namespace ftpd::cli {

// `user import` and `user export`: the users file as CSV with one header row naming the
// fourteen fields of a user record.
void AddUserCsvCommands(CLI::App& user);

}  // namespace ftpd::cli
