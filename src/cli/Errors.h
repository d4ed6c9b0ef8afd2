#pragma once
#include <stdexcept>
#include <string>

namespace ftpd::cli {

// Exit statuses: 0 done (or, for check, clean), 1 failed or findings, 2 usage error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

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

}  // namespace ftpd::cli
