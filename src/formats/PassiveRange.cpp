/*
 * Tests a port range for reversal first, so the containment test, which includes both ends, only
 * sees ranges with `from` at most `to`.
 */
#include "PassiveRange.h"

namespace ftpd {

std::optional<PassiveRangeWarning> CheckPassiveRange(std::int64_t from, std::int64_t to,
                                                     std::int64_t listen) {
    if (from > to)
        return PassiveRangeWarning{PassiveRangeWarning::Kind::Reversed, from, to, listen};
    if (from <= listen && listen <= to)
        return PassiveRangeWarning{PassiveRangeWarning::Kind::HoldsListen, from, to, listen};
    return std::nullopt;
}

}  // namespace ftpd
