/*
 * Tests the tree built from mount lines of the form folder|virtual path|user|group|permissions|r
 * or n. Fixed examples check what Describe reports for mounted directories and for those in
 * between. A random run then adds and removes single lines, comparing the tree after each step
 * with one built by Reset from the same lines. Alongside it, MirrorObserver keeps its own child
 * counts from the notifications and checks them against the tree.
 */
#include "models/VfsTreeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "VfsTestSupport.h"

namespace ftpd {
namespace {

const VfsTreeNode& At(const VfsTreeModel& tree, const std::string& virtualPath) {
    const VfsTreeNode* node = tree.Find(virtualPath);
    // Throws because a gtest ASSERT can only be used in a function returning void, and a null node
    // must not be dereferenced.
    if (!node) throw std::logic_error("no node " + virtualPath);
    return *node;
}

TEST(VfsTreeModel, ShowsTheVirtualFileSystemAsClientsSeeIt) {
    test::TempFolder folder;
    const std::string ftp = folder.Dir("ftp");
    const std::string pub = folder.Dir("pub");
    VfsTreeModel tree;
    tree.Reset({
        ftp + "|/|default|default|754|r",
        pub + "|/pub/incoming|alice|staff|770|n",
        pub + "|/pub/incoming/|bob|staff|700|n",  // the same directory, written twice
        "/nowhere|/pub/incoming/a/b|bob|guests|7a5|r",
        "/x|relative|default|default|754|r",
    });

    ASSERT_EQ(tree.top().childCount(), 2u);  // "/" and the path that is not a full path
    const VfsTreeRow root = tree.Describe(At(tree, "/"));
    EXPECT_EQ(root.virtualPath, "/");
    EXPECT_EQ(root.physicalFolder, ftp);
    // Each octal digit gives one triplet: 754 is 7 = RWX, 5 = R-X, 4 = R--.
    EXPECT_EQ(root.permissions, "RWX R-X R--");
    EXPECT_TRUE(root.inherits);
    EXPECT_FALSE(root.physicalMissing);
    EXPECT_EQ(root.mountLines, 1u);

    // A directory on the way: the folder it lies in, and the root's permissions passed on.
    const VfsTreeRow between = tree.Describe(At(tree, "/pub"));
    EXPECT_EQ(between.mountLines, 0u);
    // No line mounts /pub, so its folder is that of the nearest mount above, here the root, plus
    // the remaining path.
    EXPECT_EQ(between.physicalFolder, ftp + "/pub");
    EXPECT_TRUE(between.physicalDerived);
    EXPECT_EQ(between.permissions, "RWX R-X R--");
    EXPECT_TRUE(between.permissionsInherited);

    const VfsTreeRow incoming = tree.Describe(At(tree, "/pub/incoming"));
    EXPECT_EQ(incoming.virtualPath, "/pub/incoming");
    EXPECT_EQ(incoming.mountLines, 2u);
    // The 770 line is passed first, yet 700 is expected: the two lines first differ after
    // "incoming", where '/' (47) sorts before '|' (124).
    EXPECT_EQ(incoming.permissions, "RWX --- ---");  // the first of its lines in list order
    EXPECT_FALSE(incoming.inherits);

    // Below a mount point that does not pass its permissions on, they are not known.
    const VfsTreeRow a = tree.Describe(At(tree, "/pub/incoming/a"));
    EXPECT_EQ(a.physicalFolder, pub + "/a");
    EXPECT_EQ(a.permissions, "");

    const VfsTreeRow b = tree.Describe(At(tree, "/pub/incoming/a/b"));
    EXPECT_TRUE(b.physicalMissing);
    EXPECT_TRUE(b.permissionsUnreadable);
    // The letter a is no octal digit, so the text of the line is shown unchanged instead of
    // triplets.
    EXPECT_EQ(b.permissions, "7a5");

    const VfsTreeRow relative = tree.Describe(At(tree, "relative"));
    EXPECT_TRUE(relative.notFullPath);
    EXPECT_EQ(relative.physicalFolder, "/x");
    EXPECT_FALSE(tree.Describe(At(tree, "/")).notFullPath);
}

TEST(VfsTreeModel, PermissionTripletsAndComponents) {
    EXPECT_EQ(PermissionTriplets({}), "--- --- ---");
    EXPECT_EQ(PermissionTriplets({{true, true, true}, {true, true, true}, {true, true, true}}),
              "RWX RWX RWX");
    // The leading slash becomes a component of its own, and empty parts from doubled or trailing
    // slashes vanish. A path without a leading slash stays whole, which is why "pub/a" below is
    // one component.
    EXPECT_EQ(VirtualPathComponents("/pub//a/"), (std::vector<std::string>{"/", "pub", "a"}));
    EXPECT_EQ(VirtualPathComponents("/"), std::vector<std::string>{"/"});
    EXPECT_EQ(VirtualPathComponents("pub/a"), std::vector<std::string>{"pub/a"});
    EXPECT_EQ(VirtualPathComponents(""), std::vector<std::string>{""});
}

// Mirrors the child counts a view would hold, from the notifications alone.
class MirrorObserver : public VfsTreeObserver {
public:
    explicit MirrorObserver(const VfsTreeModel& tree) : tree_(tree) {}

    void BeginInsert(const VfsTreeNode& parent, std::size_t row) override {
        EXPECT_LE(row, counts_[&parent]);
        // The notification has to come before the child is added, so the old count must still
        // match here.
        EXPECT_EQ(counts_[&parent], parent.childCount());
        // EndInsert and EndRemove carry no arguments, so the parent is remembered here; this
        // relies on each Begin being followed by its own End before the next Begin.
        pending_ = &parent;
    }
    void EndInsert() override {
        ++counts_[pending_];
        EXPECT_EQ(counts_[pending_], pending_->childCount());
    }
    void BeginRemove(const VfsTreeNode& parent, std::size_t row) override {
        EXPECT_LT(row, counts_[&parent]);
        // Only childless nodes may be removed, so a branch has to go from its deepest node
        // upwards.
        EXPECT_EQ(parent.child(row).childCount(), 0u);
        // A later node may be allocated at the same address and would otherwise start with this
        // node's old count.
        counts_.erase(&parent.child(row));
        pending_ = &parent;
    }
    void EndRemove() override {
        --counts_[pending_];
        EXPECT_EQ(counts_[pending_], pending_->childCount());
    }
    void Changed(const VfsTreeNode&) override {}
    void BeginReset() override { counts_.clear(); }
    // The counts are taken from the finished tree, since a reset sends no single inserts to count.
    void EndReset() override { Learn(tree_.top()); }

    void Check(const VfsTreeNode& node) {
        EXPECT_EQ(counts_[&node], node.childCount()) << node.name();
        for (std::size_t row = 0; row < node.childCount(); ++row) {
            // A node's own idea of its row must agree with its position in the parent, also after
            // siblings before it came or went.
            EXPECT_EQ(node.child(row).row(), row);
            Check(node.child(row));
        }
    }

private:
    void Learn(const VfsTreeNode& node) {
        counts_[&node] = node.childCount();
        for (std::size_t row = 0; row < node.childCount(); ++row) Learn(node.child(row));
    }

    const VfsTreeModel& tree_;
    std::unordered_map<const VfsTreeNode*, std::size_t> counts_;
    const VfsTreeNode* pending_ = nullptr;
};

// Writes the nodes below the given one as indented text, one line per node, so that two trees can
// be compared as strings and a failure shows where they differ.
std::string Dump(const VfsTreeModel& tree, const VfsTreeNode& node, int depth = 0) {
    std::string text;
    for (std::size_t row = 0; row < node.childCount(); ++row) {
        const VfsTreeNode& child = node.child(row);
        const VfsTreeRow shown = tree.Describe(child);
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + shown.name + " [" +
                shown.virtualPath + "] " + std::to_string(shown.mountLines) + " " +
                shown.physicalFolder + " " + shown.permissions + (shown.inherits ? " r" : " n") +
                "\n";
        text += Dump(tree, child, depth + 1);
    }
    return text;
}

// Followed line by line, the tree is always the tree built afresh from the same lines.
TEST(VfsTreeModel, FollowingTheListGivesTheSameTreeAsBuildingItAfresh) {
    // Chosen to collide: "/a" and "/a/" as well as "/a/b" and "/a//b" have the same components,
    // "/A" differs only in case, and "/b/c/d/e" needs directories in between.
    const std::vector<std::string> paths = {"/",  "/a",       "/A",  "/a/", "/a/b",  "/a/b/c",
                                            "/b", "/b/c/d/e", "rel", "",    "/a//b", "/Z/y"};
    // The fixed seed repeats the same steps on each run, so a reported step number can be
    // reproduced.
    std::mt19937 random(7);
    VfsTreeModel tree;
    MirrorObserver mirror(tree);
    // Attached before the first Reset, so that EndReset gives the mirror its starting counts.
    tree.SetObserver(&mirror);
    tree.Reset(std::vector<std::string_view>{});
    std::set<std::string> lines;
    for (int step = 0; step < 400; ++step) {
        const std::string& path = paths[random() % paths.size()];
        const std::string line = "/p" + std::to_string(random() % 3) + "|" + path + "|u|g|" +
                                 std::to_string(random() % 8) + "54|" + (random() % 2 ? "r" : "n");
        // Drawing a line that is already present removes it, so the tree never holds the same line
        // twice and both directions get exercised.
        if (lines.count(line)) {
            tree.RemoveLine(line);
            lines.erase(line);
        } else {
            tree.AddLine(line);
            lines.insert(line);
        }
        VfsTreeModel fresh;
        // The set hands over its lines sorted, whereas the followed tree got them in random order;
        // the result must not depend on that.
        fresh.Reset({lines.begin(), lines.end()});
        ASSERT_EQ(Dump(tree, tree.top()), Dump(fresh, fresh.top())) << "step " << step;
        // Equal dumps say nothing about the notifications, so the mirror is checked separately
        // after each step.
        mirror.Check(tree.top());
    }
    // Emptied line by line, nothing is left.
    for (const auto& line : lines) tree.RemoveLine(line);
    EXPECT_EQ(tree.top().childCount(), 0u);
    mirror.Check(tree.top());
}

}  // namespace
}  // namespace ftpd
