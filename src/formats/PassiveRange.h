#pragma once
#include <cstdint>
#include <optional>

namespace ftpd {

// What is odd about a passive port range that is on, with ports from 1 to 65535: the
// server keeps such a definition, but passive connections will not work as meant. The
// page, `design` and `check` all ask this one rule.
struct PassiveRangeWarning {
    enum class Kind {
        Reversed,      // `from` above `to`: the range holds no port
        HoldsListen,   // `listen` lies inside the range
    };
    Kind kind;
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t listen = 0;

    bool operator==(const PassiveRangeWarning&) const = default;
};

std::optional<PassiveRangeWarning> CheckPassiveRange(std::int64_t from, std::int64_t to,
                                                     std::int64_t listen);

}  // namespace ftpd
