#pragma once
// Runs the built ftpdconf as a separate process in a folder of its own, as an
// administrator's shell would, and collects its exit status and both output streams.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd::test {

struct CliResult {
    int status = -1;  // exit status; 128 + signal when killed
    std::string out;
    std::string err;
};

struct CliRun {
    std::vector<std::string> args;
    std::filesystem::path folder;                // the current folder of the program
    std::string input;                           // standard input (a pipe, not a terminal)
    std::map<std::string, std::string> env;      // added to a clean locale (LANG=C.UTF-8)
};

CliResult RunFtpdconf(const CliRun& run);
// The same, run by another program (found on PATH) given `wrapper` then ftpdconf's command.
CliResult RunFtpdconfUnder(const std::vector<std::string>& wrapper, const CliRun& run);

// A fresh folder per test, removed afterwards.
class CliFolder {
public:
    CliFolder();
    ~CliFolder();
    CliFolder(const CliFolder&) = delete;
    CliFolder& operator=(const CliFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // ftpdconf with `args`, run in this folder.
    CliResult Run(std::initializer_list<std::string> args, std::string input = {}) const;
    CliResult RunIn(const std::map<std::string, std::string>& env,
                    std::initializer_list<std::string> args) const;

    void Write(std::string_view name, std::string_view bytes) const;
    std::string Read(std::string_view name) const;
    bool Exists(std::string_view name) const;
    void MakeFolder(std::string_view name) const;

    static std::string ReadFile(const std::filesystem::path& path);

private:
    std::filesystem::path path_;
};

}  // namespace ftpd::test
