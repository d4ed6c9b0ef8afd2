/*
 * Moves the page's options between the ServerDefinition in the shared WizardState and the text and
 * flags of a MoreOptionsValues. Open fills the values from the definition, and Leave checks them
 * and writes them back, except for the IP check mode, which PickIpCheckMode stores on its own.
 * RangeWarning changes nothing and judges the typed range against the listening port.
 */
#include "models/MoreOptionsModel.h"

namespace ftpd {

MoreOptionsValues MoreOptionsModel::Open() const {
    const ServerDefinition& d = state_.definition;
    MoreOptionsValues values;
    // A stored mode of 7 shows as 0, no button picked, and Leave keeps the 7 in the definition.
    values.ipCheckMode = (d.ipCheckMode == 1 || d.ipCheckMode == 2) ? d.ipCheckMode : 0;
    values.checkDataConnectionIp = d.checkDataConnectionIp != 0;
    values.useDataPortRange = d.useDataPortRange != 0;
    values.portFrom = std::to_string(d.portFrom);
    values.portTo = std::to_string(d.portTo);
    values.timeoutEnabled = d.timeoutEnabled != 0;
    values.timeoutSeconds = std::to_string(d.timeoutSeconds);
    values.pasvIpRolling = d.pasvIpRolling != 0;
    return values;
}

std::optional<PassiveRangeWarning> MoreOptionsModel::RangeWarning(
    const MoreOptionsValues& values) const {
    if (!values.useDataPortRange) return std::nullopt;
    std::uint32_t portFrom = 0;
    std::uint32_t portTo = 0;
    FieldCheck check;
    // The id and name are left blank because a problem found here is dropped: only ok() is read.
    check.Port(0, "", values.portFrom, portFrom).Port(0, "", values.portTo, portTo);
    if (!check.ok()) return std::nullopt;
    return CheckPassiveRange(portFrom, portTo, state_.definition.listenPort);
}

void MoreOptionsModel::PickIpCheckMode(int mode) {
    if (mode == 1 || mode == 2) state_.definition.ipCheckMode = mode;
}

ModelOutcome<> MoreOptionsModel::Leave(const MoreOptionsValues& values) {
    using namespace MoreOptionsIds;
    std::uint32_t portFrom = 0;
    std::uint32_t portTo = 0;
    std::int32_t timeout = 0;
    FieldCheck check;
    namespace name = FieldNames;
    check.Port(kPortFrom, name::kPortFrom, values.portFrom, portFrom)
        .Port(kPortTo, name::kPortTo, values.portTo, portTo)
        .IntegerInRange(kTimeout, name::kTimeout, values.timeoutSeconds, kMinTimeout, kMaxTimeout,
                        timeout);
    // Returns before the first store, so one bad box leaves the whole definition as it was.
    if (!check.ok()) return ModelOutcome<>::Of(ModelNotice::Of(*check.problem()));

    ServerDefinition& d = state_.definition;
    d.timeoutEnabled = values.timeoutEnabled ? 1 : 0;
    d.checkDataConnectionIp = values.checkDataConnectionIp ? 1 : 0;
    d.useDataPortRange = values.useDataPortRange ? 1 : 0;
    d.pasvIpRolling = values.pasvIpRolling ? 1 : 0;
    // Typing 7000 to 8000 with the box unticked leaves a stored 5000 to 6000 as it is.
    if (values.useDataPortRange) {
        d.portFrom = portFrom;
        d.portTo = portTo;
    }
    if (values.timeoutEnabled) d.timeoutSeconds = timeout;
    ModelOutcome<> outcome;
    if (auto warning = RangeWarning(values)) outcome.Tell(ModelNotice::Of(*warning));
    return outcome;
}

}  // namespace ftpd
