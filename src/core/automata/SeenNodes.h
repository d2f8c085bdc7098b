// The nodes a walk over an automaton has met so far. Nearly every automaton of a script has a few
// dozen nodes, and a large script has hundreds of thousands of automata: their nodes are kept in a
// short array searched in order, and only a larger automaton pays for a hash set, which allocates
// for every node it holds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_set>

namespace RZ {
namespace Dialog {

template <class Node>
class SeenNodes {
public:
  /// True when `node` was not met before; from now on it was.
  bool insert(const Node* node) {
    if (count > few.size()) return many.insert(node).second;
    if (std::find(few.begin(), few.begin() + count, node) != few.begin() + count) return false;
    if (count < few.size()) {
      few[count++] = node;
      return true;
    }
    many.insert(few.begin(), few.end());
    ++count;  // past the array: the set holds every node from now on
    return many.insert(node).second;
  }

private:
  std::array<const Node*, 32> few;            // the first nodes met, while count is within it
  std::size_t count = 0;                      // nodes in `few`; above its size once `many` took over
  std::unordered_set<const Node*> many;       // every node met, once there were more than `few` holds
};

}  // namespace Dialog
}  // namespace RZ
