/*
 * Copies the field into the caller's string through the shared CutField body.
 */
#include "GetField.h"

namespace ftpd {

bool GetField(int n, std::string_view line, std::string& out, char separator) {
    return field_detail::CutField(n, line, out, separator);
}

}  // namespace ftpd
