// The compact form of a nondeterministic automaton's nodes in the model file. A large script has
// millions of nodes; written as objects of the archive library, each would cost a class and object
// id, a record in both archives' tables and a claim of ownership. Here an automaton's nodes are one
// string of bytes: breadth first from the start, each node a byte of flags followed by its fields
// as variable-length integers. A way out is the next node's place in the list plus one (0 for an
// open exit), a label its place in the file's table of elements plus one (0 for none); the
// elements themselves stay objects of the archive, written once each before the first record that
// names them (AutomataArchive.h).
//
// Node record: flags (bits 0-1 the kind: 0 labelled, 1 split, 2 terminal; bit 2 the loop-back mark;
// bit 3 a rule id follows, otherwise the previous node's, 0 before the first; bit 4 a tag byte
// follows; bits 5-7 zero), then a labelled node's label and way out, or a split's count of branches
// and each branch. After the nodes: the count of open ends and each one's place. The first node is
// the start.
//
// Reading trusts nothing: every place must lie in the list or the table, every node but the first
// must be a way out of a node listed before it (so the nodes made are exactly those the start
// reaches, and destroying the automaton frees them all), every cycle must be the loop of a
// loop-back node (GraphCycles.h), and the bytes must end with the record.
#pragma once

#include <QList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgElement;
class NFA;
class NfaNode;

class NfaGraphCodec {
public:
  /// The writer's table: an element's place plus one (0 for none), after the element is written
  /// when it is not in the table yet.
  using PlaceOf = std::function<std::uint64_t(DlgElement*)>;
  /// The reader's table: the elements read so far, by place.
  using Elements = std::vector<DlgElement*>;

  /// Nodes made from a record, owned by the caller (NFA::destroyFrom frees them from the start).
  struct Graph {
    NfaNode* start = nullptr;    // null when the record holds no node
    QList<NfaNode*> openEnds;    // places of the record's open ends, as nodes
    QList<NfaNode*> openExits;   // the nodes with a way out to none, once per such way
  };

  /// The record of the automaton's nodes (those its start reaches, in NFA::getNodes order), with
  /// each label's place as `placeOf` answers it, in node order. Throws std::logic_error when an
  /// open end is not reached from the start.
  static std::string encode(const NFA& automaton, const PlaceOf& placeOf);
  /// Makes the nodes of a record, labelled with `elements`. A damaged record, one with a cycle
  /// that passes through no loop-back node's way out among them, throws
  /// boost::archive::archive_exception and makes nothing.
  static Graph decode(const std::string& bytes, const Elements& elements);
};

}  // namespace Dialog
}  // namespace RZ
