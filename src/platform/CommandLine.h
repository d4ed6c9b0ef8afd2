#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd {

// Splits a program line into arguments the way the service host starts it, without a
// shell: bytes of value 32 or less separate arguments; "..." groups bytes, and inside it
// a backslash escapes only '"' and '\'; '...' groups bytes as they stand; outside quotes a
// backslash takes the next byte as it is. Parts next to each other join into one argument
// ("a b"c is `a bc`). Nothing is expanded: no variables, no globs, no "~".
// nullopt when a quote is left open.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line);

// `argument` written so that SplitCommandLine gives it back as one argument: as it stands
// when it holds no blank, control byte, quote or backslash; otherwise in double quotes
// with '"' and '\' escaped.
std::string QuoteArgument(std::string_view argument);

}  // namespace ftpd
