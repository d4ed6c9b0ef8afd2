#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/FieldCheck.h"
#include "models/ModelOutcome.h"
#include "models/WizardMessage.h"
#include "models/WizardState.h"
#include "platform/PortProbe.h"

namespace ftpd {

// Control ids of page 1 (dialog 102).
namespace BasicOptionsIds {
inline constexpr int kServerName = 1002;
inline constexpr int kPort = 1003;
inline constexpr int kCheck = 1012;
inline constexpr int kPortResult = 1022;
inline constexpr int kAddress = 1031;
inline constexpr int kAutoChoose = 1001;
inline constexpr int kRootDirectory = 1005;
inline constexpr int kBrowse = 1006;
inline constexpr int kAllowAnonymous = 1011;
inline constexpr int kUseAnonymousMax = 1013;
inline constexpr int kAnonymousMax = 1019;
inline constexpr int kUseUserMax = 1014;
inline constexpr int kUserMax = 1020;
inline constexpr int kUseMaxPerIp = 1016;
inline constexpr int kMaxPerIp = 1021;
inline constexpr int kNameLabel = 1007;
inline constexpr int kPortLabel = 1008;
inline constexpr int kAddressLabel = 1009;
inline constexpr int kRootLabel = 1010;
// Not in the original dialog: fills the design from an existing definition file.
inline constexpr int kLoadDefinition = 1040;
}  // namespace BasicOptionsIds

// What the page's controls hold.
struct BasicOptionsValues {
    std::string serverName;
    std::string port;
    std::optional<std::size_t> selectedAddress;  // index into the sorted address list
    bool autoChooseIp = false;
    std::string rootDirectory;
    bool allowAnonymous = false;
    bool useAnonymousMax = false;
    bool useUserMax = false;
    bool useMaxUsersPerIp = false;
    std::string anonymousMax;
    std::string userMax;
    std::string maxUsersPerIp;

    bool operator==(const BasicOptionsValues&) const = default;
};

// Page 1 of the design: name, port, address, root directory and connection limits.
class BasicOptionsModel {
public:
    static constexpr std::size_t kMaxServerNameCharacters = 32;

    explicit BasicOptionsModel(WizardState& state) : state_(state) {}

    // Opening the page: lists the host's addresses sorted as text (selecting the one
    // reported last, or the one equal to serverIp), points the users and allow files at
    // default.user and default.allow in `currentDirectory`, and gives the values to show.
    BasicOptionsValues Open(const std::vector<std::string>& hostAddresses,
                            const std::filesystem::path& currentDirectory);
    const std::vector<std::string>& addresses() const { return addresses_; }

    struct Moved {
        bool moveOn = false;  // to page 2
    };
    // A box that cannot be taken (a FieldProblem) stores nothing; a root directory empty or
    // missing (128 or 129) is stored, but the page stays.
    ModelOutcome<Moved> Next(const BasicOptionsValues& values);

    struct Probed {
        std::optional<PortStatus> status;  // unless a box cannot be taken
    };
    // Reads the controls like Next (storing nothing) and probes the port in the box.
    ModelOutcome<Probed> CheckPort(const BasicOptionsValues& values,
                                   const std::function<PortStatus(std::uint32_t)>& probe) const;

private:
    struct Numbers {
        std::uint32_t port = 0;
        std::uint32_t anonymousMax = 0;
        std::uint32_t userMax = 0;
        std::uint32_t maxUsersPerIp = 0;
    };
    std::optional<FieldProblem> Read(const BasicOptionsValues& values, Numbers& numbers) const;

    WizardState& state_;
    std::vector<std::string> addresses_;
};

}  // namespace ftpd
