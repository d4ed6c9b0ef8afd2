#pragma once
#include <optional>
#include <string>

#include "formats/PassiveRange.h"
#include "models/FieldCheck.h"
#include "models/ModelOutcome.h"
#include "models/WizardMessage.h"
#include "models/WizardState.h"

namespace ftpd {

// Control ids of page 2 (dialog 131).
namespace MoreOptionsIds {
inline constexpr int kCheckBeforeLogin = 1024;
inline constexpr int kCheckAfterLogin = 1023;
inline constexpr int kCheckDataIp = 1013;
inline constexpr int kServerOptionGroup = 1033;
inline constexpr int kUsePortRange = 1002;
inline constexpr int kPortFrom = 1005;
inline constexpr int kPortTo = 1006;
inline constexpr int kTimeoutEnabled = 1001;
inline constexpr int kTimeout = 1003;
inline constexpr int kPasvIpRolling = 1011;
}  // namespace MoreOptionsIds

struct MoreOptionsValues {
    int ipCheckMode = 0;  // which radio button is picked: 0 none, 1 before, 2 after login
    bool checkDataConnectionIp = false;
    bool useDataPortRange = false;
    std::string portFrom;
    std::string portTo;
    bool timeoutEnabled = false;
    std::string timeoutSeconds;
    bool pasvIpRolling = false;

    bool operator==(const MoreOptionsValues&) const = default;
};

// Page 2 of the design: address checks, passive port range, idle time-out.
class MoreOptionsModel {
public:
    static constexpr std::int32_t kMinTimeout = 60;
    static constexpr std::int32_t kMaxTimeout = 100000;

    explicit MoreOptionsModel(WizardState& state) : state_(state) {}

    MoreOptionsValues Open() const;
    // A radio button was clicked (1 before login, 2 after): stored at once.
    void PickIpCheckMode(int mode);
    // Next and Back alike: validates every box, ticked or not, then stores; the range and
    // the time-out only while their boxes are ticked. Nothing is stored on a failure: the
    // outcome holds the box's FieldProblem. A ticked range whose first port is above its
    // last, or that holds the listening port of page 1, is taken as typed with a warning
    // (a PassiveRangeWarning).
    ModelOutcome<> Leave(const MoreOptionsValues& values);

private:
    std::optional<PassiveRangeWarning> RangeWarning(const MoreOptionsValues& values) const;

    WizardState& state_;
};

}  // namespace ftpd
