#pragma once
#include <initializer_list>

class QTreeView;

namespace ftpd {

// Gives every column of `tree` the width its header and its shown cells need. When that is
// wider than the tree, the `shrinkable` columns give up the difference in proportion to
// what each has above its header's words, never below them, and the tree scrolls sideways for
// the rest; when it is narrower, the first shrinkable column takes the room left. Every column stays
// interactive: the user may widen it afterwards.
void FitColumnsToContent(QTreeView& tree, std::initializer_list<int> shrinkable);

}  // namespace ftpd
