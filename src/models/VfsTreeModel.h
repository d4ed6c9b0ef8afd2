#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/MountLine.h"
#include "lists/EntryViews.h"

namespace ftpd {

class VfsTreeNode;

// Told before and after every change of the tree, so a view can follow it node by node.
class VfsTreeObserver {
public:
    virtual ~VfsTreeObserver() = default;
    virtual void BeginInsert(const VfsTreeNode& parent, std::size_t row) = 0;
    virtual void EndInsert() = 0;
    virtual void BeginRemove(const VfsTreeNode& parent, std::size_t row) = 0;
    virtual void EndRemove() = 0;
    // What `node` and the nodes below it show has changed.
    virtual void Changed(const VfsTreeNode& node) = 0;
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
};

// One mount line as the tree shows it.
struct VfsTreeMount {
    std::string line;
    std::string physicalPath;
    std::string permissionField;
    std::string ownerUser;
    std::string ownerGroup;
    std::optional<Permissions> permissions;  // nullopt: the field cannot be read
    bool inherit = false;
    // Whether the physical folder is not an existing directory: looked up when the row is
    // first shown, so a tree of ten thousand lines costs no ten thousand lookups to build.
    mutable std::optional<bool> missing;
};

// One directory of the virtual file system: a mount point, or a directory on the way to
// one. Names are path components; a virtual path that does not begin with "/" (only a file
// can hold one) is a top-level node of its own, named by the whole path.
class VfsTreeNode {
public:
    const std::string& name() const { return name_; }
    const VfsTreeNode* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    const VfsTreeNode& child(std::size_t row) const { return *children_[row]; }
    // Position among its parent's children.
    std::size_t row() const;
    // Mount lines placing a folder here: more than one when a file repeats a virtual path
    // or writes it once with and once without a trailing "/".
    const std::vector<VfsTreeMount>& mounts() const { return mounts_; }
    bool isMountPoint() const { return !mounts_.empty(); }
    bool underRoot() const { return underRoot_; }  // in the tree below "/"

private:
    friend class VfsTreeModel;
    std::string name_;
    VfsTreeNode* parent_ = nullptr;
    bool underRoot_ = false;
    std::vector<std::unique_ptr<VfsTreeNode>> children_;  // sorted by name
    std::vector<VfsTreeMount> mounts_;                    // sorted by line
};

// What one row of the tree shows.
struct VfsTreeRow {
    std::string name;
    std::string virtualPath;
    std::size_t mountLines = 0;  // 0: a directory on the way to a mount point
    // The mount point's folder, or for a directory below one the folder it lies in.
    std::string physicalFolder;
    bool physicalDerived = false;
    bool physicalMissing = false;  // mount points only
    // "RWX R-X R--": owner, same group, other groups; X is delete. Empty when not known
    // (a directory below a mount point that does not pass its permissions on).
    std::string permissions;
    bool permissionsInherited = false;
    bool permissionsUnreadable = false;  // the field, shown as it stands
    // Whom "owner" and "same group" mean: the mount point's owner user and group, shown
    // wherever its permissions are.
    std::string ownerUser;
    std::string ownerGroup;
    bool inherits = false;     // mount points: the line's inherit flag
    bool notFullPath = false;  // a virtual path that does not begin with "/"
};

// The virtual file system as clients will see it: the virtual paths of the mount lines as
// a tree. It follows the editor's list line by line; filling it at once sorts once.
class VfsTreeModel {
public:
    VfsTreeModel();
    ~VfsTreeModel();
    VfsTreeModel(const VfsTreeModel&) = delete;
    VfsTreeModel& operator=(const VfsTreeModel&) = delete;

    // The invisible top whose children are the top-level rows.
    const VfsTreeNode& top() const { return *top_; }

    void Reset(const std::vector<std::string_view>& lines);
    void Reset(const EntryViews& lines);
    void AddLine(std::string_view line);
    void RemoveLine(std::string_view line);

    // The node of a virtual path, nullptr when the tree has none.
    const VfsTreeNode* Find(std::string_view virtualPath) const;
    VfsTreeRow Describe(const VfsTreeNode& node) const;

    void SetObserver(VfsTreeObserver* observer) { observer_ = observer; }

private:
    template <class Lines>
    void ResetFrom(const Lines& lines);
    VfsTreeNode* NodeFor(const std::vector<std::string>& components, bool create);
    void Prune(VfsTreeNode* node);

    std::unique_ptr<VfsTreeNode> top_;
    VfsTreeObserver* observer_ = nullptr;
};

// "RWX R-X R--".
std::string PermissionTriplets(const Permissions& permissions);

// The path components of a virtual path: "/" first for a full path, then its parts with
// empty ones dropped ("/pub//a/" gives "/", "pub", "a"); any other path is one component.
std::vector<std::string> VirtualPathComponents(std::string_view virtualPath);

}  // namespace ftpd
