#pragma once
#include <array>

namespace ftpd {

// Control ids of the virtual file system editor (dialog 132).
namespace VfsEditorIds {
inline constexpr int kDialog = 132;
inline constexpr int kMountList = 1015;
inline constexpr int kAdd = 1013;
inline constexpr int kDelete = 1014;
inline constexpr int kUpdate = 1016;
inline constexpr int kPhysicalPath = 1003;
inline constexpr int kBrowse = 1007;
inline constexpr int kVirtualPath = 1004;
inline constexpr int kOwnerUser = 1031;
inline constexpr int kOwnerGroup = 1032;
// The permission boxes: read, write and delete of the owner, of the same group, of the
// other groups; and the label of each row.
inline constexpr int kOwnerRead = 1001;
inline constexpr int kOwnerWrite = 1005;
inline constexpr int kOwnerDelete = 1008;
inline constexpr int kGroupRead = 1017;
inline constexpr int kGroupWrite = 1018;
inline constexpr int kGroupDelete = 1019;
inline constexpr int kOtherRead = 1020;
inline constexpr int kOtherWrite = 1021;
inline constexpr int kOtherDelete = 1022;
inline constexpr std::array<std::array<int, 3>, 3> kPermissions = {{
    {kOwnerRead, kOwnerWrite, kOwnerDelete},
    {kGroupRead, kGroupWrite, kGroupDelete},
    {kOtherRead, kOtherWrite, kOtherDelete},
}};
inline constexpr int kOwnerLabel = 1035;
inline constexpr int kGroupLabel = 1036;
inline constexpr int kOtherLabel = 1037;
inline constexpr std::array<int, 3> kClassLabels = {kOwnerLabel, kGroupLabel, kOtherLabel};
inline constexpr int kInherit = 1011;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 1006;
// The File menu's commands.
inline constexpr int kOpen = 32771;
inline constexpr int kSaveAs = 32772;
inline constexpr int kSave = 32773;
inline constexpr int kNew = 32774;
}  // namespace VfsEditorIds

// Control ids of page 4 (dialog 136).
namespace VfsIntroIds {
inline constexpr int kDialog = 136;
inline constexpr int kSetup = 1006;
inline constexpr int kNext = 2;  // carries the dialog's cancel command
inline constexpr int kBack = 3;
inline constexpr int kCancel = 1038;
}  // namespace VfsIntroIds

}  // namespace ftpd
