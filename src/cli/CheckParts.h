#pragma once
// The pieces of CheckServer, one per file kind.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Check.h"
#include "cli/ViewTable.h"

class QString;

namespace ftpd::cli {

// Adds findings about one file.
class FindingSink {
public:
    FindingSink(std::vector<Finding>& findings, std::string file)
        : findings_(findings), file_(std::move(file)) {}
    void Add(int line, std::string code, std::string message) {
        findings_.push_back({file_, line, std::move(code), std::move(message)});
    }
    void Warn(int line, std::string code, std::string message) {
        findings_.push_back({file_, line, std::move(code), std::move(message), true});
    }
    const std::string& file() const { return file_; }

private:
    std::vector<Finding>& findings_;
    std::string file_;
};

// Reads a data file for checking; a missing, unreadable or non-regular file becomes a
// finding (`key` names the definition key that points to it) and nullopt.
std::optional<std::string> ReadCheckedFile(const std::filesystem::path& path, FindingSink& sink);

// A sentence of the dialogs (the words every path uses for a value it refuses) as a finding
// reads: lower case first, no full stop at the end.
std::string AsFinding(const QString& sentence);

// Decimal text as "%d" writes it, blanks around allowed, an optional sign.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

struct DefinitionFacts {
    bool readable = false;
    std::string vfsFile;  // as written in the definition, empty when missing
    std::string usersFile;
    std::string allowFile;
    int vfsLine = 0;  // where each key stands, for messages about the target
    int usersLine = 0;
    int allowLine = 0;
    int ipCheckMode = 0;  // IPCHK: 0 off, 1 before login, 2 after (0 when unreadable)
    bool ipCheckOff = false;  // IPCHK reads 0: the server looks at no allow entry
};

DefinitionFacts CheckDefinitionText(std::string_view text, FindingSink& sink);

// What the users file tells the other checks.
struct UsersFacts {
    bool known = false;  // false: no readable users file, so names cannot be checked
    std::string file;
    // The bytes of the names and groups below, which view them; a vector, whose bytes stay
    // where they are when the facts move (a short string's would not).
    std::vector<char> names;
    // Each user name with the number of the line that first names it, and each group.
    ViewTable users;
    ViewTable groups;
};

// The facts keep a copy of the names and groups alone, not the file's bytes.
UsersFacts CheckUsersText(std::string text, FindingSink& sink);
void CheckVfsText(std::string_view text, const UsersFacts& users, FindingSink& sink);
// Returns the number of entries the readers keep.
std::size_t CheckAllowText(std::string_view text, const UsersFacts& users, FindingSink& sink);

// Line checks shared by the three data files: over 511 bytes or holding a NUL byte.
// Returns false when the line is beyond field checks.
bool CheckLineBytes(int line, std::string_view text, FindingSink& sink);

}  // namespace ftpd::cli
