// A stand-in for a listed program. It reports how it was started (working directory, open
// descriptors, arguments) to $PROBE_DIR/<pid>.start, then acts by the name it was started
// under: "quick" ends at once, "stubborn" ignores SIGTERM, anything else (e.g. "ftpharbor")
// waits for SIGTERM and reports it in <pid>.term. "failing" ends at once with status 3;
// "forker" first leaves a child in the background that ignores SIGTERM (<child pid>.bg).
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void WriteReport(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + std::to_string(::getpid()) + "." + name;
    std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr) std::exit(3);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());  // readers never see half a report
}

std::string Describe(int argc, char** argv) {
    std::string text;
    char cwd[4096];
    text += "cwd ";
    text += ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?";
    text += "\n";
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds != nullptr) {
        while (dirent* entry = ::readdir(fds)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == ::dirfd(fds)) continue;
            text += "fd " + std::string(entry->d_name) + "\n";
        }
        ::closedir(fds);
    }
    for (int i = 0; i < argc; ++i) text += "arg " + std::string(argv[i]) + "\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const char* dir = std::getenv("PROBE_DIR");
    if (dir == nullptr) return 2;
    const char* slash = std::strrchr(argv[0], '/');
    std::string name = slash != nullptr ? slash + 1 : argv[0];

    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    if (name == "stubborn") {
        ::signal(SIGTERM, SIG_IGN);
    } else {
        ::sigprocmask(SIG_BLOCK, &term, nullptr);  // taken by sigwait below
    }
    if (name == "forker") {
        pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGTERM, SIG_IGN);
            WriteReport(dir, "bg", "background\n");
            for (;;) ::pause();
        }
    }
    WriteReport(dir, "start", Describe(argc, argv));
    if (name == "quick") return 0;
    if (name == "failing") return 3;
    if (name == "stubborn") {
        for (;;) ::pause();
    }
    int signal = 0;
    ::sigwait(&term, &signal);
    WriteReport(dir, "term", "SIGTERM\n");
    return 0;
}
