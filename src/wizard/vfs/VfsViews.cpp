/*
 * Registers page 4 and the editor: the page is handed to the caller, while the editor runs modally
 * in file mode and is gone when the call returns.
 */
#include <memory>

#include "wizard/app/ViewRegistry.h"
#include "wizard/vfs/VfsEditorDlg.h"
#include "wizard/vfs/VfsIntroDlg.h"

namespace ftpd {

void RegisterVfsViews(ViewRegistry& registry) {
    registry.setDesignPage(4, [](WizardContext& context, QWidget* parent) {
        return std::make_unique<CVfsIntroDlg>(context, parent);
    });
    registry.setVfsEditor([](WizardContext& context, QWidget* parent) {
        CVfsEditorDlg editor(context, parent);
        editor.setFileMode(true);
        editor.exec();
    });
}

}  // namespace ftpd
