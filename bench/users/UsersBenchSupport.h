#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ftpd::bench {

// 100,000 users and allow entries, or as many as FTPD_BENCH_USERS says (run.sh also runs
// the 1,000,000 case).
inline int UserCount() {
    static const int count = [] {
        const char* given = std::getenv("FTPD_BENCH_USERS");
        const int n = given ? std::atoi(given) : 0;
        return n > 0 ? n : 100000;
    }();
    return count;
}
inline const int kUsers = UserCount();
inline const int kAllowEntries = UserCount();

// A users file of kUsers records (200 groups, names in no sorted order) and an allow file
// of kAllowEntries entries (one address per user, every 100th entry a bare address), in a
// temporary folder removed at exit.
class UsersFiles {
public:
    UsersFiles() {
        std::string name =
            (std::filesystem::temp_directory_path() / "ftpd-users-bench-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = name;
        users_ = (folder_ / "big.user").string();
        allow_ = (folder_ / "big.allow").string();
        std::ofstream users(users_, std::ios::binary);
        char line[160];
        for (int i = 0; i < kUsers; ++i) {
            std::snprintf(line, sizeof line, "%s:2:pw%05d:group%03d:1:0:0:0:0:0:%d:0:note:eng\r\n",
                          Name(i).c_str(), i % 99991, i % 200, i);
            users << line;
        }
        std::ofstream allow(allow_, std::ios::binary);
        for (int i = 0; i < kAllowEntries; ++i) {
            if (i % 100 == 0)
                std::snprintf(line, sizeof line, "10.%d.%d.\r\n", i / 256 % 256, i % 256);
            else
                std::snprintf(line, sizeof line, "%s@192.%d.%d.\r\n", Name(i % kUsers).c_str(),
                              i / 256 % 256, i % 256);
            allow << line;
        }
    }
    ~UsersFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    UsersFiles(const UsersFiles&) = delete;
    UsersFiles& operator=(const UsersFiles&) = delete;

    // User i's name: distinct, in no sorted order.
    static std::string Name(int i) {
        char name[32];
        std::snprintf(name, sizeof name, "User%06d", static_cast<int>((i * 7919L) % 1000003));
        return name;
    }
    const std::string& users() const { return users_; }
    const std::string& allow() const { return allow_; }

private:
    std::filesystem::path folder_;
    std::string users_;
    std::string allow_;
};

}  // namespace ftpd::bench
