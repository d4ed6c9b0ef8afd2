#include "models/BasicOptionsModel.h"

#include <algorithm>
#include <numeric>
#include <system_error>

#include "formats/FormatLimits.h"

namespace ftpd {
namespace {

std::string InFolder(const std::filesystem::path& folder, const char* name) {
    // Without a readable current folder the bare name still points there.
    return folder.empty() ? std::string(name) : (folder / name).string();
}

}  // namespace

BasicOptionsValues BasicOptionsModel::Open(const std::vector<std::string>& hostAddresses,
                                           const std::filesystem::path& currentDirectory) {
    const ServerDefinition& d = state_.definition;
    BasicOptionsValues values;

    // A list sorted as text: each address goes in at its place and is selected, so the
    // address reported last ends up selected.
    std::vector<std::size_t> order(hostAddresses.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return hostAddresses[a] < hostAddresses[b];
    });
    addresses_.clear();
    for (std::size_t position = 0; position < order.size(); ++position) {
        addresses_.push_back(hostAddresses[order[position]]);
        if (order[position] + 1 == hostAddresses.size()) values.selectedAddress = position;
    }
    const auto match = std::find(addresses_.begin(), addresses_.end(), d.serverIp);
    if (match != addresses_.end())
        values.selectedAddress = static_cast<std::size_t>(match - addresses_.begin());
    // A design started from a definition keeps the address it names even when this host
    // does not have it (made for another host, or an interface that is down): no entry is
    // picked, so Next leaves it as it is.
    else if (!state_.designSource.empty() && !d.serverIp.empty())
        values.selectedAddress.reset();

    // A design started from a definition keeps the files it names.
    if (state_.designSource.empty()) {
        state_.userFilePath = InFolder(currentDirectory, "default.user");
        state_.allowFilePath = InFolder(currentDirectory, "default.allow");
    }

    values.serverName = d.serverName;
    values.port = std::to_string(d.listenPort);
    values.autoChooseIp = d.autoChooseIp != 0;
    values.rootDirectory = d.rootDirectory;
    values.allowAnonymous = d.allowAnonymous != 0;
    values.useAnonymousMax = d.useAnonymousMax != 0;
    values.useUserMax = d.useUserMax != 0;
    values.useMaxUsersPerIp = d.useMaxUsersPerIp != 0;
    values.anonymousMax = std::to_string(d.anonymousMax);
    values.userMax = std::to_string(d.userMax);
    values.maxUsersPerIp = std::to_string(d.maxUsersPerIp);
    return values;
}

std::optional<FieldProblem> BasicOptionsModel::Read(const BasicOptionsValues& values,
                                                    Numbers& numbers) const {
    using namespace BasicOptionsIds;
    FieldCheck check;
    namespace name = FieldNames;
    check
        .MaxCharacters(kServerName, name::kServerName, values.serverName, kMaxServerNameCharacters)
        // The name becomes "<name>.ftpd" and "<name>.vfs" in the current folder.
        .FileName(kServerName, name::kServerName, values.serverName)
        .Port(kPort, name::kServerPort, values.port, numbers.port)
        .MaxPathBytes(kRootDirectory, name::kRootDirectory, values.rootDirectory, kMaxPathBytes)
        .UnsignedInRange(kAnonymousMax, name::kAnonymousMax, values.anonymousMax, 1, 65535,
                         numbers.anonymousMax)
        .UnsignedInRange(kUserMax, name::kUserMax, values.userMax, 1, 65535, numbers.userMax)
        .UnsignedInRange(kMaxPerIp, name::kMaxPerIp, values.maxUsersPerIp, 1, 65535,
                         numbers.maxUsersPerIp);
    return check.problem();
}

ModelOutcome<BasicOptionsModel::Moved> BasicOptionsModel::Next(const BasicOptionsValues& values) {
    using Outcome = ModelOutcome<Moved>;
    Numbers numbers;
    if (auto problem = Read(values, numbers)) return Outcome::Of(ModelNotice::Of(*problem));

    ServerDefinition& d = state_.definition;
    d.serverName = values.serverName;
    d.listenPort = numbers.port;
    d.autoChooseIp = values.autoChooseIp ? 1 : 0;
    d.rootDirectory = values.rootDirectory;
    if (values.selectedAddress && *values.selectedAddress < addresses_.size())
        d.serverIp = addresses_[*values.selectedAddress];
    d.allowAnonymous = values.allowAnonymous ? 1 : 0;
    d.useAnonymousMax = values.useAnonymousMax ? 1 : 0;
    d.useUserMax = values.useUserMax ? 1 : 0;
    d.useMaxUsersPerIp = values.useMaxUsersPerIp ? 1 : 0;
    d.anonymousMax = numbers.anonymousMax;
    d.userMax = numbers.userMax;
    d.maxUsersPerIp = numbers.maxUsersPerIp;

    if (d.rootDirectory.empty())
        return Outcome::Of(ModelNotice::Of(WizardMessage::RootDirectoryEmpty));
    std::error_code error;
    if (!std::filesystem::is_directory(d.rootDirectory, error))
        return Outcome::Of(ModelNotice::Of(WizardMessage::RootDirectoryMissing));
    Outcome outcome;
    outcome.moveOn = true;
    return outcome;
}

ModelOutcome<BasicOptionsModel::Probed> BasicOptionsModel::CheckPort(
    const BasicOptionsValues& values, const std::function<PortStatus(std::uint32_t)>& probe) const {
    using Outcome = ModelOutcome<Probed>;
    Numbers numbers;
    if (auto problem = Read(values, numbers)) return Outcome::Of(ModelNotice::Of(*problem));
    Outcome outcome;
    outcome.status = probe(numbers.port);
    return outcome;
}

}  // namespace ftpd
