#pragma once
#include <stdexcept>
#include <string>

namespace ftpd::cli {

// Exit statuses: 0 done (or, for check, clean), 1 failed or findings, 2 usage error,
// 3 the user or definition to be made exists already.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitExists = 3;

// The command line asks for something that cannot be done as asked (exit status 2).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command was refused or failed (exit status 1). The text is already translated.
class CommandFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a command would make exists already and was not to be replaced (exit status 3), so
// that a script can tell it from a failure. The text is already translated.
class AlreadyExists : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ftpd::cli
