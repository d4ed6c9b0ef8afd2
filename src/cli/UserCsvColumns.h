#pragma once
// The CSV form of a users file that `user export` writes and `user import` reads: one
// header row naming the fourteen fields of a user record, in record order.
#include <array>
#include <string_view>

#include "formats/UserRecord.h"

namespace ftpd::cli {

// The header row's names, in record order.
constexpr std::array<const char*, 14> kColumns = {
    "name",           "level",        "password", "group",      "account_allowed",
    "download_limit", "upload_limit", "ratio",    "max_logins", "ip_check_disabled",
    "downloaded",     "uploaded",     "note",     "language"};

enum Column {
    kName,
    kLevel,
    kPassword,
    kGroup,
    kAllowed,
    kDownloadLimit,
    kUploadLimit,
    kRatio,
    kMaxLogins,
    kIpCheckDisabled,
    kDownloaded,
    kUploaded,
    kNote,
    kLanguage
};

// A record of fewer than fourteen fields gets a new user's values for those it lacks.
UserRecord ParsePadded(std::string_view line);

}  // namespace ftpd::cli
