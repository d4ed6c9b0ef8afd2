#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lists/LargeMemory.h"
#include "formats/LineList.h"
#include "formats/UserRecord.h"

namespace ftpd {

// The users of a users file as the user management dialog's user box holds them (each
// name once, an empty name left out, in SortedList order), each with the fields of the
// record the dialog shows for it: what a listing of a big file needs, read without
// building the list. The file is read once, block by block, and only each record's name
// and listed fields are kept; a file that repeats a name is read a second time for those
// names alone.
class ListedUsers {
public:
    // Throws FileError naming the file; a missing file holds no users.
    explicit ListedUsers(const std::string& usersFile);
    ListedUsers(const ListedUsers&) = delete;
    ListedUsers& operator=(const ListedUsers&) = delete;

    std::size_t size() const { return rows_.size(); }
    // The record fields of the user at `row`, which name.
    UserRecordSummary operator[](std::size_t row) const;
    // The first over-long line of the file.
    const std::optional<LongLine>& longLine() const { return longLine_; }

private:
    // Where a record's fields are kept: its name and group bytes behind a small header.
    struct Row {
        std::uint64_t key0;  // the name's first sixteen bytes, folded, for the sort
        std::uint64_t key1;
        const unsigned char* kept;
    };
    const unsigned char* Keep(const UserRecordSummary& summary);
    static UserRecordSummary Summary(const unsigned char* kept);
    void Sort();
    void ResolveRepeats(const std::string& usersFile);

    std::vector<LargeArray<unsigned char>> chunks_;
    std::size_t chunkUsed_ = 0;
    std::vector<Row> rows_;
    // The record shown for a name the file repeats, read again for it alone.
    std::unordered_map<std::string, std::string> repeated_;
    std::optional<LongLine> longLine_;
};

}  // namespace ftpd
