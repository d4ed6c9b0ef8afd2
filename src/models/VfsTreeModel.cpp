/*
 * Builds a directory tree from mount lines, cutting each virtual path into names and hanging the
 * line on the node they lead to. Siblings are kept in NameLess order, and lookup, insertion and
 * row numbers rest on binary search over that order. A reset rebuilds the tree from sorted lines;
 * single lines are then added or removed in place, with the observer told before and after each
 * node comes or goes. A node's description is worked out on request, from its own mount or the
 * nearest one above it.
 */
#include "models/VfsTreeModel.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "lists/SortedList.h"

namespace ftpd {
namespace {

using NodePtr = std::unique_ptr<VfsTreeNode>;

bool NameLess(std::string_view a, std::string_view b) { return SortedList::Less(a, b); }

bool IsDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

// Keeps the whole line beside its parsed fields because sorting and removal compare full lines.
// The folder is not looked up here; Describe does that when it first needs the answer.
VfsTreeMount MakeMount(std::string_view line) {
    const MountLineView fields = ParseMountLineView(line);
    VfsTreeMount mount;
    mount.line = std::string(line);
    mount.physicalPath = fields.physicalPath;
    mount.permissionField = fields.permissionDigits;
    mount.ownerUser = fields.ownerUser;
    mount.ownerGroup = fields.ownerGroup;
    mount.permissions = ParsePermissionDigits(mount.permissionField);
    mount.inherit = fields.inherit;
    return mount;
}

std::vector<std::string> ComponentsOf(std::string_view line) {
    return VirtualPathComponents(ParseMountLineView(line).virtualPath);
}

bool MountLess(const VfsTreeMount& a, const VfsTreeMount& b) {
    return SortedList::Less(a.line, b.line);
}

char Flag(bool on, char letter) { return on ? letter : '-'; }

std::string Triplet(const Permission& permission) {
    return {Flag(permission.read, 'R'), Flag(permission.write, 'W'), Flag(permission.remove, 'X')};
}

std::string JoinFolder(std::string folder, const std::string& part) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + part;
}

}  // namespace

// Finds the node by its own name among its siblings, so the result holds only while they are in
// NameLess order. The top node has no parent and gives 0.
std::size_t VfsTreeNode::row() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    const auto it = std::lower_bound(
        siblings.begin(), siblings.end(), name_,
        [](const NodePtr& node, const std::string& name) { return NameLess(node->name_, name); });
    return static_cast<std::size_t>(it - siblings.begin());
}

std::string PermissionTriplets(const Permissions& permissions) {
    return Triplet(permissions.owner) + ' ' + Triplet(permissions.group) + ' ' +
           Triplet(permissions.other);
}

// A path without a leading slash, even an empty one, stays whole as one name. Otherwise "/" comes
// first and empty pieces are dropped: "/a//b/" gives "/", "a" and "b", the same node as "/a/b".
std::vector<std::string> VirtualPathComponents(std::string_view virtualPath) {
    if (virtualPath.empty() || virtualPath.front() != '/') return {std::string(virtualPath)};
    std::vector<std::string> components{"/"};
    std::size_t start = 1;
    while (start <= virtualPath.size()) {
        std::size_t end = virtualPath.find('/', start);
        if (end == std::string_view::npos) end = virtualPath.size();
        if (end > start) components.emplace_back(virtualPath.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

VfsTreeModel::VfsTreeModel() : top_(std::make_unique<VfsTreeNode>()) {}

VfsTreeModel::~VfsTreeModel() = default;

void VfsTreeModel::Reset(const std::vector<std::string_view>& lines) { ResetFrom(lines); }

void VfsTreeModel::Reset(const EntryViews& lines) { ResetFrom(lines); }

template <class Lines>
void VfsTreeModel::ResetFrom(const Lines& lines) {
    // The observer is told before the old nodes are destroyed, as pointers to them end here.
    if (observer_) observer_->BeginReset();
    top_ = std::make_unique<VfsTreeNode>();

    // Sorted by their components, the lines arrive in the order the tree keeps, so every
    // node is either the last child of its parent or a new last child: no search, no shift.
    std::vector<std::vector<std::string>> keys;
    keys.reserve(lines.size());
    for (const auto& line : lines) keys.push_back(ComponentsOf(line));
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A path sorts before those that continue it, so "/a" comes ahead of "/a/b". Sorting indexes
    // keeps each line and its key reachable by the same number.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(
            keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
            [](const auto& x, const auto& y) { return NameLess(x, y); });
    });
    for (const std::size_t index : order) {
        VfsTreeNode* node = top_.get();
        for (const auto& component : keys[index]) {
            auto& children = node->children_;
            if (children.empty() || children.back()->name_ != component) {
                auto created = std::make_unique<VfsTreeNode>();
                created->name_ = component;
                created->parent_ = node;
                // The first name under the top decides for the whole branch: "/" marks it as
                // rooted, and the nodes below copy the mark.
                created->underRoot_ = node != top_.get() ? node->underRoot_ : component == "/";
                children.push_back(std::move(created));
            }
            node = children.back().get();
        }
        node->mounts_.push_back(MakeMount(lines[index]));
    }
    // A node's mount lines sorted once, so which one it shows never depends on arrival.
    std::vector<VfsTreeNode*> pending{top_.get()};
    while (!pending.empty()) {
        VfsTreeNode* node = pending.back();
        pending.pop_back();
        if (node->mounts_.size() > 1)
            std::sort(node->mounts_.begin(), node->mounts_.end(), MountLess);
        for (auto& child : node->children_) pending.push_back(child.get());
    }
    if (observer_) observer_->EndReset();
}

// Walks down from the top, one binary search per name. With create false a missing name ends the
// walk with null and nothing changes; with create true each missing directory is made and
// announced on its own, the upper ones first.
VfsTreeNode* VfsTreeModel::NodeFor(const std::vector<std::string>& components, bool create) {
    VfsTreeNode* node = top_.get();
    for (const auto& component : components) {
        auto& children = node->children_;
        const auto it = std::lower_bound(children.begin(), children.end(), component,
                                         [](const NodePtr& child, const std::string& name) {
                                             return NameLess(child->name_, name);
                                         });
        if (it != children.end() && (*it)->name_ == component) {
            node = it->get();
            continue;
        }
        if (!create) return nullptr;
        const auto row = static_cast<std::size_t>(it - children.begin());
        auto created = std::make_unique<VfsTreeNode>();
        created->name_ = component;
        created->parent_ = node;
        created->underRoot_ = node != top_.get() ? node->underRoot_ : component == "/";
        if (observer_) observer_->BeginInsert(*node, row);
        VfsTreeNode* raw = created.get();
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(row), std::move(created));
        if (observer_) observer_->EndInsert();
        node = raw;
    }
    return node;
}

void VfsTreeModel::AddLine(std::string_view line) {
    const auto components = ComponentsOf(line);
    // Has to be asked before the creating call, after which the node is there in either case.
    // Changed goes only to a node that existed, as new ones are announced by their insertion.
    const bool existed = NodeFor(components, false) != nullptr;
    VfsTreeNode* node = NodeFor(components, true);
    VfsTreeMount mount = MakeMount(line);
    auto& mounts = node->mounts_;
    mounts.insert(std::upper_bound(mounts.begin(), mounts.end(), mount, MountLess),
                  std::move(mount));
    if (existed && observer_) observer_->Changed(*node);
}

// An unknown line is ignored. Only the first match goes, so a repeated line needs one call per
// copy. A node left without mounts stays as a plain directory while it has children.
void VfsTreeModel::RemoveLine(std::string_view line) {
    VfsTreeNode* node = NodeFor(ComponentsOf(line), false);
    if (!node) return;
    auto& mounts = node->mounts_;
    const auto it = std::find_if(mounts.begin(), mounts.end(),
                                 [&](const VfsTreeMount& mount) { return mount.line == line; });
    if (it == mounts.end()) return;
    mounts.erase(it);
    if (mounts.empty() && node->children_.empty()) {
        Prune(node);
    } else if (observer_) {
        observer_->Changed(*node);
    }
}

// Removes `node`, then every directory above it that led only to it.
void VfsTreeModel::Prune(VfsTreeNode* node) {
    // With mounts on "/" and "/a/b" only, removing the second takes out "b", then "a", and stops
    // at "/", which still has its mount.
    while (node != top_.get() && node->mounts_.empty() && node->children_.empty()) {
        // Parent and row are read first because the erase destroys the node.
        VfsTreeNode* parent = node->parent_;
        const std::size_t row = node->row();
        if (observer_) observer_->BeginRemove(*parent, row);
        parent->children_.erase(parent->children_.begin() + static_cast<std::ptrdiff_t>(row));
        if (observer_) observer_->EndRemove();
        node = parent;
    }
}

const VfsTreeNode* VfsTreeModel::Find(std::string_view virtualPath) const {
    // The cast rests on NodeFor leaving the tree unaltered when create is false.
    return const_cast<VfsTreeModel*>(this)->NodeFor(VirtualPathComponents(virtualPath), false);
}

VfsTreeRow VfsTreeModel::Describe(const VfsTreeNode& node) const {
    VfsTreeRow row;
    row.name = node.name_;
    row.notFullPath = !node.underRoot_;
    row.mountLines = node.mounts_.size();

    std::vector<const std::string*> below;  // names from `node` up to its nearest mount
    const VfsTreeNode* mountNode = nullptr;
    for (const VfsTreeNode* at = &node; at && at != top_.get(); at = at->parent_) {
        if (at->isMountPoint()) {
            mountNode = at;
            break;
        }
        below.push_back(&at->name_);
    }
    // The virtual path as the tree reads it.
    std::vector<const std::string*> names;
    for (const VfsTreeNode* at = &node; at && at != top_.get(); at = at->parent_) {
        names.push_back(&at->name_);
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (**it == "/" && node.underRoot_ && it == names.rbegin()) {
            row.virtualPath = "/";
        } else {
            row.virtualPath = JoinFolder(std::move(row.virtualPath), **it);
        }
    }
    // An unrooted node has its whole path as its name, so this drops the slash JoinFolder put in
    // front.
    if (!node.underRoot_) row.virtualPath = node.name_;

    if (!mountNode) return row;
    // The mounts are sorted, so the least line speaks for the node when several share its path.
    const VfsTreeMount& mount = mountNode->mounts_.front();
    if (mountNode == &node) {
        row.physicalFolder = mount.physicalPath;
        // The disk is asked once per mount and the answer kept with it; a folder made or deleted
        // later shows only after the mount is built anew.
        if (!mount.missing) mount.missing = !IsDirectory(mount.physicalPath);
        row.physicalMissing = *mount.missing;
        row.inherits = mount.inherit;
        row.ownerUser = mount.ownerUser;
        row.ownerGroup = mount.ownerGroup;
        if (mount.permissions) {
            row.permissions = PermissionTriplets(*mount.permissions);
        } else {
            row.permissions = mount.permissionField;
            row.permissionsUnreadable = true;
        }
        return row;
    }
    if (!node.underRoot_) return row;
    row.physicalFolder = mount.physicalPath;
    // The names were gathered upwards, so they are joined in reverse: for "/a/b" under a mount of
    // "/srv" on "/", below holds "b", "a" and the folder becomes "/srv/a/b".
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        row.physicalFolder = JoinFolder(std::move(row.physicalFolder), **it);
    }
    row.physicalDerived = true;
    // A mount that does not inherit still gives the folder, but no permissions or owners are
    // filled in.
    if (mount.inherit && mount.permissions) {
        row.permissions = PermissionTriplets(*mount.permissions);
        row.permissionsInherited = true;
        row.ownerUser = mount.ownerUser;
        row.ownerGroup = mount.ownerGroup;
    }
    return row;
}

}  // namespace ftpd
