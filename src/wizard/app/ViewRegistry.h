#pragma once
#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace ftpd {

class DesignPage;
struct WizardContext;

// Builds design page N (not yet shown) over `parent`.
using PageFactory = std::function<std::unique_ptr<DesignPage>(WizardContext&, QWidget* parent)>;
// Opens an editor modally over `parent` once the Edit action has settled its paths.
using EditorOpener = std::function<void(WizardContext&, QWidget* parent)>;

// Where the parts of the wizard plug in: the design pages by number and the two editors
// of the welcome screen. Filled once at start by BuildViewRegistry(); tests build their
// own.
class ViewRegistry {
public:
    void setDesignPage(int page, PageFactory factory);
    void removeDesignPage(int page);
    const PageFactory* designPage(int page) const;  // nullptr: no view, passed through

    // Until set (a test's own registry), opening an editor does nothing.
    void setUserEditor(EditorOpener opener) { userEditor_ = std::move(opener); }
    void setVfsEditor(EditorOpener opener) { vfsEditor_ = std::move(opener); }
    void openUserEditor(WizardContext& context, QWidget* parent) const;
    void openVfsEditor(WizardContext& context, QWidget* parent) const;

private:
    std::map<int, PageFactory> pages_;
    EditorOpener userEditor_;
    EditorOpener vfsEditor_;
};

// Each module's views register here; the registry of the program is all three.
void RegisterPagesViews(ViewRegistry& registry);  // src/wizard/pages
void RegisterUsersViews(ViewRegistry& registry);  // src/wizard/users
void RegisterVfsViews(ViewRegistry& registry);    // src/wizard/vfs
ViewRegistry BuildViewRegistry();

}  // namespace ftpd
