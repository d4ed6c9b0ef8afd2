#pragma once
// Runs the built ftpdconf as a separate process in a folder of its own, as an
// administrator's shell would, and collects its exit status and both output streams.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"

namespace ftpd::test {

struct CliResult {
    int status = -1;  // exit status; 128 + signal when killed
    std::string out;
    std::string err;
};

struct CliRun {
    std::vector<std::string> args;
    std::filesystem::path folder;            // the current folder of the program
    std::string input;                       // standard input (a pipe, not a terminal)
    std::map<std::string, std::string> env;  // added to a clean locale (LANG=C.UTF-8)
};

CliResult RunFtpdconf(const CliRun& run);
// The same, run by another program (found on PATH) given `wrapper` then ftpdconf's command.
CliResult RunFtpdconfUnder(const std::vector<std::string>& wrapper, const CliRun& run);

// A fresh folder per test, removed afterwards.
class CliFolder : public TempFolder {
public:
    CliFolder() : TempFolder("ftpdconf") {}
    void MakeFolder(std::string_view name) const { Dir(name); }
    static std::string ReadFile(const std::filesystem::path& path) { return ReadBytes(path); }

    // ftpdconf with `args`, run in this folder.
    CliResult Run(std::initializer_list<std::string> args, std::string input = {}) const;
    CliResult RunIn(const std::map<std::string, std::string>& env,
                    std::initializer_list<std::string> args) const;
};

}  // namespace ftpd::test
