#pragma once
#include <array>

namespace ftpd {

// Control ids of the user management dialog.
namespace UserManagerIds {
inline constexpr int kUserBox = 1031;
inline constexpr int kPassword = 1003;
inline constexpr int kAddUser = 1006;
inline constexpr int kGroupBox = 1032;
inline constexpr int kNote = 1004;
inline constexpr int kDelUser = 1007;
inline constexpr int kLevel = 1040;
inline constexpr int kLanguage = 1048;
inline constexpr int kUpdateUser = 1008;
inline constexpr int kAccountAllowed = 1001;
inline constexpr int kIpCheckingDisabled = 1016;
// The four limits in UserLimit order: download, upload, ratio, maximum logins; each a check
// box, a number box and the number box's spin buttons.
inline constexpr int kDownloadLimitOn = 1011;
inline constexpr int kUploadLimitOn = 1012;
inline constexpr int kRatioOn = 1013;
inline constexpr int kMaxLoginsOn = 1014;
inline constexpr int kDownloadLimit = 1019;
inline constexpr int kUploadLimit = 1020;
inline constexpr int kRatio = 1021;
inline constexpr int kMaxLogins = 1022;
inline constexpr int kDownloadLimitSpin = 1044;
inline constexpr int kUploadLimitSpin = 1043;
inline constexpr int kRatioSpin = 1045;
inline constexpr int kMaxLoginsSpin = 1046;
inline constexpr std::array<int, 4> kLimitOn = {kDownloadLimitOn, kUploadLimitOn, kRatioOn,
                                                kMaxLoginsOn};
inline constexpr std::array<int, 4> kLimit = {kDownloadLimit, kUploadLimit, kRatio, kMaxLogins};
inline constexpr std::array<int, 4> kLimitSpin = {kDownloadLimitSpin, kUploadLimitSpin, kRatioSpin,
                                                  kMaxLoginsSpin};
inline constexpr int kUploaded = 1002;
inline constexpr int kDownloaded = 1005;
inline constexpr int kAddressBox = 1039;
inline constexpr int kAddAddress = 1009;
inline constexpr int kDelAddress = 1010;
inline constexpr int kOk = 1;
inline constexpr int kLevelLabel = 1027;
inline constexpr int kNoteLabel = 1029;
inline constexpr int kAllowLabel = 1041;
// The File menu's commands.
inline constexpr int kOpen = 32775;
inline constexpr int kNew = 32776;
inline constexpr int kSave = 32777;
inline constexpr int kSaveAs = 32778;
}  // namespace UserManagerIds

// Control ids of page 3 (dialog 142).
namespace UsersGroupsIntroIds {
inline constexpr int kDialog = 142;
inline constexpr int kPath = 1002;
inline constexpr int kBrowse = 1012;
inline constexpr int kSetup = 1006;
inline constexpr int kNext = 1;
inline constexpr int kBack = 2;
inline constexpr int kCancel = 1038;
}  // namespace UsersGroupsIntroIds

}  // namespace ftpd
