// Whether an automaton's graph read from a model file holds a cycle that its walks would follow
// for ever. The walks stop only where they are told: the answer walk at the way out of a
// loop-back node, the sentence walk (over the deterministic automaton made from the graph, or
// read with it) at a link back to its own node. The loop of a loop-back node becomes such a link
// only when the node is the loop of one split: its way out leads to a split, which is the only
// way into it. A graph with any other cycle sends a walk round it without end, so the readers
// refuse it.
//
// The nodes are numbered; the caller hands out their ways. Nodes are taken in topological order
// (each once no way that counts leads to it from a node not yet taken): a cycle leaves some never
// taken. One pass over the nodes and ways, with a list of work rather than recursion. Graphs whose
// nodes are objects, not places in a record, are numbered first by a walk from the nodes given.
#pragma once

#include "core/automata/AddressIndex.h"

#include <QList>
#include <cstddef>
#include <vector>

namespace RZ {
namespace Dialog {

/// A node of the graph of `count` nodes that lies on a cycle of ways that count; `count` when
/// there is none. `forEachWay(node, visit)` calls `visit(target, counts)` once for every way of
/// that node, each target below `count`.
template <class ForEachWay>
std::size_t nodeOnCycle(std::size_t count, const ForEachWay& forEachWay) {
  std::vector<std::size_t> waysIn(count, 0);  // per node: the ways that count into it from nodes not yet taken
  for (std::size_t node = 0; node < count; ++node)
    forEachWay(node, [&waysIn](std::size_t target, bool counts) { waysIn[target] += counts; });
  std::vector<std::size_t> free;  // nodes not yet taken that no way leads to any more
  for (std::size_t node = 0; node < count; ++node)
    if (waysIn[node] == 0) free.push_back(node);
  std::size_t taken = 0;
  while (!free.empty()) {
    const std::size_t node = free.back();
    free.pop_back();
    ++taken;
    forEachWay(node, [&waysIn, &free](std::size_t target, bool counts) {
      if (counts && --waysIn[target] == 0) free.push_back(target);
    });
  }
  if (taken == count) return count;
  // Every node left has a way in from another node left: going back along such ways `count`
  // times from any of them ends on a cycle.
  std::vector<std::size_t> before(count, count);
  for (std::size_t node = 0; node < count; ++node) {
    if (waysIn[node] == 0) continue;
    forEachWay(node, [&waysIn, &before, node](std::size_t target, bool counts) {
      if (counts && waysIn[target] > 0) before[target] = node;
    });
  }
  std::size_t node = 0;
  while (waysIn[node] == 0) ++node;
  for (std::size_t step = 0; step < count; ++step) node = before[node];
  return node;
}

/// True when the graph of `count` nodes holds a cycle of ways that count (nodeOnCycle).
template <class ForEachWay>
bool hasCycle(std::size_t count, const ForEachWay& forEachWay) {
  return nodeOnCycle(count, forEachWay) != count;
}

/// True when a nondeterministic graph of `count` nodes holds a cycle the walks would follow for
/// ever: a loop-back node that is not the loop of one split, or a cycle that passes through no
/// loop-back node's way out. `forEachWay(node, visit)` calls `visit(target, counts)` for every way
/// of the node, `counts` false for the way out of a loop-back node; `isSplit(node)` tells splits.
template <class ForEachWay, class IsSplit>
bool hasOpenLoop(std::size_t count, const ForEachWay& forEachWay, const IsSplit& isSplit) {
  std::vector<std::size_t> waysIn(count, 0);  // per node: every way into it
  std::vector<std::size_t> cameFrom(count, 0);  // per node: the node of the last way into it
  for (std::size_t node = 0; node < count; ++node) {
    forEachWay(node, [node, &waysIn, &cameFrom](std::size_t target, bool) {
      ++waysIn[target];
      cameFrom[target] = node;
    });
  }
  bool loose = false;  // a loop-back node is not the loop of one split
  for (std::size_t node = 0; node < count; ++node) {
    forEachWay(node, [node, &waysIn, &cameFrom, &isSplit, &loose](std::size_t target, bool counts) {
      if (!counts && (!isSplit(target) || waysIn[node] != 1 || cameFrom[node] != target)) loose = true;
    });
  }
  return loose || hasCycle(count, forEachWay);
}

/// The nodes reached from those of `from` (null entries left out), numbered in the order met.
/// `forEachNext(node, visit)` calls `visit(next)` for every way out of the node that has a target.
template <class Node>
struct NumberedNodes {
  template <class ForEachNext>
  NumberedNodes(const QList<Node*>& from, const ForEachNext& forEachNext) {
    const auto reach = [this](Node* node) {
      if (node && numbers.add(node, int(nodes.size()))) nodes.push_back(node);
    };
    for (Node* node : from) reach(node);
    for (std::size_t i = 0; i < nodes.size(); ++i) forEachNext(nodes[i], reach);
  }
  /// The number of a node met.
  std::size_t numberOf(const Node* node) const { return std::size_t(numbers.find(node)); }

  std::vector<Node*> nodes;  // every node met, by number
  AddressIndex numbers;      // a node's number
};

}  // namespace Dialog
}  // namespace RZ
