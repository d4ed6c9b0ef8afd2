#pragma once
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/LineList.h"

namespace ftpd {

// The records of a users file in which no name repeats, changed record by record as the
// dialog changes its line list (a record removed by name, a new one placed by the insertion
// rule: first in an empty list, otherwise right after the first entry), with each record
// found by name at once. Many changes in a row (an import) then cost each the same, however
// long the file.
class UserRecordChain {
public:
    // nullopt when a name other than the empty one repeats: the plain list is needed then.
    static std::optional<UserRecordChain> From(const LineList& lines);

    std::optional<std::string_view> Find(std::string_view name) const;
    void Remove(std::string_view name);
    void Insert(std::string record);  // its name must not be in the chain
    // The list as reading the file back gives it once it was written: the first entry stays
    // first and the others come in reverse order (each line goes right after the first).
    void ReadBack() { reversed_ = !reversed_; }
    // The records in list order.
    LineList ToLineList() const;

private:
    // The first entry first; the others in list order, or reversed while `reversed_`.
    std::list<std::string> records_;
    bool reversed_ = false;
    std::unordered_map<std::string_view, std::list<std::string>::iterator> byName_;
};

}  // namespace ftpd
