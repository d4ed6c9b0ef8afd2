#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace ftpd {

// The server settings the design pages fill. Defaults are those of a new design; one
// instance lives for the whole run and is never reset.
struct ServerDefinition {
    std::string serverName = "SorrelFTPD32";
    std::string serverIp;
    std::uint32_t listenPort = 21;
    int autoChooseIp = 1;
    std::string rootDirectory;
    int allowAnonymous = 1;
    int useAnonymousMax = 1;
    std::uint32_t anonymousMax = 16;
    int useUserMax = 1;
    std::uint32_t userMax = 32;
    int useMaxUsersPerIp = 1;
    std::uint32_t maxUsersPerIp = 2;
    int ipCheckMode = 0;  // 0 no check, 1 before login, 2 after login
    int checkDataConnectionIp = 0;
    int pasvIpRolling = 0;
    int useDataPortRange = 0;
    std::uint32_t portFrom = 200;
    std::uint32_t portTo = 500;
    int timeoutEnabled = 1;
    std::int32_t timeoutSeconds = 600;
    int startWithServer = 1;

    bool operator==(const ServerDefinition&) const = default;
};

// The three data files the definition names.
struct DataFilePaths {
    std::string vfs;
    std::string user;
    std::string allow;
};

// Writes the 21 keys of section "FTPD" into the definition file by the profile-file
// rules (see ProfileFile.h), in table order. Throws FileError naming the file.
void WriteServerDefinition(const ServerDefinition& definition, const DataFilePaths& paths,
                           const std::filesystem::path& definitionFilePath);

}  // namespace ftpd
