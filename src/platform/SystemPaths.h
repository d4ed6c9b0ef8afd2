#pragma once
#include <filesystem>

namespace ftpd {

// Every system path of the service host and its installer hangs off one root, "/" unless
// the environment variable TASKKEEPER_ROOT names another folder (as `systemctl --root`
// does). Only where files are looked for moves; paths stored inside them stay real.
inline constexpr const char* kRootVariable = "TASKKEEPER_ROOT";
inline constexpr const char* kProgramListFileName = "ftpharborservice.ini";
inline constexpr const char* kUnitName = "TaskKeeper.service";

// The root as an absolute path without a trailing "/" (but "/" itself for the real root).
std::filesystem::path SystemRoot();
// Whether TASKKEEPER_ROOT names a root other than the real one.
bool SystemRootRelocated();

// $ROOT/etc: where the program list file lives.
std::filesystem::path WindowsDirectory();
// $ROOT/etc/taskkeeper/registry.reg
std::filesystem::path RegistryFilePath();
// $ROOT/etc/systemd/system: where the unit is written.
std::filesystem::path UnitDirectory();
// $ROOT/etc/systemd/system/TaskKeeper.service
std::filesystem::path UnitFilePath();

// The real path of the running program, symbolic links resolved.
std::filesystem::path RunningProgramPath();

}  // namespace ftpd
