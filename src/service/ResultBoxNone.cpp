#include "service/ResultReport.h"

namespace ftpd {

// Built without Qt: results always go to the console.
bool ShowResultBox(bool, const std::string&) { return false; }

}  // namespace ftpd
