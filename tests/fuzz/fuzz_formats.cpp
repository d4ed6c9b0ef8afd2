// libFuzzer target for the readers of the formats library. The first byte picks the
// reader; the rest is its input. Build and run with tests/fuzz/run.sh.
// fuzz-link: ftpd_formats
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/AllowList.h"
#include "formats/LineList.h"
#include "formats/MountLine.h"
#include "formats/ProfileFile.h"
#include "formats/UserRecord.h"

namespace {

// Aborts instead of using assert, so the check also works in builds with NDEBUG; libFuzzer reports
// the abort as a crash.
void Check(bool condition) {
    if (!condition) std::abort();
}

// The reader takes a path, so the bytes go into an in-memory file that it opens through
// /proc/self/fd. The descriptor must stay open until the list is read.
void FuzzLineList(std::string_view bytes) {
    int fd = ::memfd_create("linelist", MFD_CLOEXEC);
    if (fd < 0) return;
    // After a short or failed write the file would not hold the whole input, so the checks are
    // skipped.
    if (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
        ftpd::LineList list;
        ftpd::ReadLineList("/proc/self/fd/" + std::to_string(fd), list);
        std::size_t kept = 0;
        for (std::string_view entry : list) {
            Check(!entry.empty() && entry.size() <= ftpd::kMaxLineBytes);
            Check(entry.find('\n') == std::string_view::npos);
            kept += entry.size();
        }
        // Entries are pieces of the input: a reader that repeated or overlapped them would push
        // this total past its size.
        Check(kept <= bytes.size());
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // For example, a first byte of 7 gives 7 % 5 = 2, the mount line reader.
    switch (data[0] % 5) {
    case 0: FuzzLineList(input); break;
    case 1: {
        ftpd::UserRecord record = ftpd::ParseUserRecord(input);
        // Without a colon, find gives npos and substr the whole input, which must then all be the
        // name.
        Check(record.name == input.substr(0, input.find(':')));
        ftpd::FormatUserRecord(record);
        break;
    }
    case 2: {
        ftpd::MountLine line = ftpd::ParseMountLine(input);
        Check(line.physicalPath == input.substr(0, input.find('|')));
        ftpd::ParsePermissionDigits(input);
        break;
    }
    case 3: {
        std::string updated = ftpd::UpdateProfileText(input, "FTPD", {{"TIMEOUT", "600"}});
        Check(ftpd::ReadProfileString(updated, "FTPD", "TIMEOUT").found);
        break;
    }
    default: {
        ftpd::LineList allow;
        allow.Append(input);
        for (const std::string& address : ftpd::AddressesOfUser(allow, "alice"))
            Check(input.find(address) != std::string_view::npos);
        std::string field;
        // Also asks for a field before the first and for fields past the last.
        for (int n = -1; n < 15; ++n) ftpd::GetField(n, input, field, ':');
    }
    }
    return 0;
}
