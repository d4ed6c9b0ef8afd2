#include "wizard/app/ViewRegistry.h"

namespace ftpd {

// The virtual file system module's views plug in here: page 4
// (registry.setDesignPage(4, ...)), the editor in file mode (registry.setVfsEditor(...)) and
// their screenshot scenes.
void RegisterVfsViews(ViewRegistry& registry) { static_cast<void>(registry); }

}  // namespace ftpd
