#pragma once
// The editor's rules of one mount line, for the dialog and for a streamed change of the
// file alike: what Add refuses and in which words, and what it builds.
#include <optional>
#include <string>
#include <string_view>

#include "models/ModelOutcome.h"

namespace ftpd {

struct VfsFields;
struct VfsResult;

// The line Add makes of `fields` and the chosen owners (none: "default", with a warning),
// or nothing when it refuses them; the refusal or the warnings go to `outcome`. Whether the
// virtual path is taken already is the caller's to tell, after these.
std::optional<std::string> MakeMountLine(const VfsFields& fields,
                                         std::optional<std::string_view> user,
                                         std::optional<std::string_view> group,
                                         ModelOutcome<VfsResult>& outcome);

// Delete refuses the root mount line; Update refuses to give it another virtual path.
bool IsRootMountLine(std::string_view line);
bool MovesRoot(std::string_view line, std::string_view newVirtualPath);

}  // namespace ftpd
