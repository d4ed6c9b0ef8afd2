#include "wizard/app/ViewRegistry.h"

namespace ftpd {

// The users module's views plug in here: page 3 (registry.setDesignPage(3, ...)), the user
// management dialog (registry.setUserEditor(...)) and their screenshot scenes.
void RegisterUsersViews(ViewRegistry& registry) { static_cast<void>(registry); }

}  // namespace ftpd
