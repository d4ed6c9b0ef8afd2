#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ftpd::vfsbench {

inline constexpr int kMountLines = 10000;

// 100 users, or as many as FTPD_BENCH_USERS says (run.sh also runs 1,000,000).
inline int UserCount() {
    const char* given = std::getenv("FTPD_BENCH_USERS");
    const int n = given ? std::atoi(given) : 0;
    return n > 0 ? n : 100;
}

// A folder with a users file of 100 users (or UserCount()), 200 real folders and a .vfs file of
// 10,000 mount lines spread over a tree of departments, teams and projects, as a large site has.
class Site {
public:
    Site() {
        std::string name =
            (std::filesystem::temp_directory_path() / "ftpd-vfs-bench-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        root_ = name;
        std::ofstream users(root_ / "site.user", std::ios::binary);
        for (int user = 0, count = UserCount(); user < count; ++user) {
            users << "user" << user << ":2:pw:group" << user % 10
                  << ":1:0:0:0:0:0:0:0::default\r\n";
        }
        for (int folder = 0; folder < 200; ++folder) {
            std::filesystem::create_directories(root_ / "data" / ("disk" + std::to_string(folder)));
        }
        std::ofstream vfs(VfsPath(), std::ios::binary);
        vfs << Folder(0) << "|/|default|default|754|r\r\n";
        for (int line = 1; line < kMountLines; ++line) {
            vfs << Folder(line) << "|/dept" << line % 20 << "/team" << line % 230 << "/project"
                << line << "|user" << line % 100 << "|group" << line % 10 << "|7" << line % 8
                << "4|" << (line % 3 ? "r" : "n") << "\r\n";
        }
    }
    ~Site() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string VfsPath() const { return (root_ / "site.vfs").string(); }
    std::string UsersPath() const { return (root_ / "site.user").string(); }
    std::string Folder(int index) const {
        return (root_ / "data" / ("disk" + std::to_string(index % 200))).string();
    }

private:
    std::filesystem::path root_;
};

}  // namespace ftpd::vfsbench
