// The compact record of an automaton's nodes.
#include "core/automata/NfaGraphCodec.h"

#include "core/automata/GraphCycles.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaNodeBasic.h"
#include "core/automata/NfaNodeSplit.h"
#include "core/automata/NfaNodeTerminal.h"

#include <boost/archive/archive_exception.hpp>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace RZ {
namespace Dialog {

namespace {

// The flags byte of a node record.
const std::uint8_t kindBits = 0x03;       // the node's kind, one of the three below
const std::uint8_t labelled = 0;
const std::uint8_t split = 1;
const std::uint8_t terminal = 2;
const std::uint8_t loopBackFlag = 0x04;   // the labelled node's way out closes a loop
const std::uint8_t ruleIdFlag = 0x08;     // a rule id follows; otherwise the previous node's
const std::uint8_t tagFlag = 0x10;        // a tag byte follows; otherwise no tag
const std::uint8_t knownFlags = 0x1f;

[[noreturn]] void refuse(const char* what) {
  throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error, what);
}

/// Appends `value` seven bits a byte, lowest first; the high bit marks that more follow.
void putNumber(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(char(value | 0x80));
    value >>= 7;
  }
  out.push_back(char(value));
}

/// Signed values as unsigned ones of about their magnitude, so that small negatives stay short.
std::uint64_t zigzag(std::int64_t value) { return (std::uint64_t(value) << 1) ^ std::uint64_t(value >> 63); }
std::int64_t unzigzag(std::uint64_t value) { return std::int64_t(value >> 1) ^ -std::int64_t(value & 1); }

/// The bytes of a record, read front to back; running past the end refuses the record.
class Input {
public:
  explicit Input(const std::string& bytes)
      : at(reinterpret_cast<const unsigned char*>(bytes.data())), end(at + bytes.size()) {}

  std::uint8_t byte() {
    if (at == end) refuse("automaton record cut short");
    return *at++;
  }
  std::uint64_t number() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t next = byte();
      value |= std::uint64_t(next & 0x7f) << shift;
      if ((next & 0x80) == 0) return value;
    }
    refuse("number too long in an automaton record");
  }
  /// A count of things that each take at least a byte of what is left.
  std::uint64_t count() {
    const std::uint64_t value = number();
    if (value > std::uint64_t(end - at)) refuse("count larger than the automaton record");
    return value;
  }
  bool atEnd() const { return at == end; }

private:
  const unsigned char* at;
  const unsigned char* end;
};

/// The nodes made while a record is read; unless released, they are deleted one by one.
class MadeNodes {
public:
  explicit MadeNodes(std::size_t count) { nodes.reserve(count); }
  ~MadeNodes() {
    for (NfaNode* node : nodes) delete node;
  }
  MadeNodes(const MadeNodes&) = delete;
  MadeNodes& operator=(const MadeNodes&) = delete;

  template <class Node>
  Node* add(Node* node) {
    nodes.push_back(node);
    return node;
  }
  NfaNode* at(std::uint64_t place) const { return nodes[place]; }
  /// The way a place plus one (0 for none) names.
  NfaNode* way(std::uint32_t place) const { return place == 0 ? nullptr : nodes[place - 1]; }
  std::size_t size() const { return nodes.size(); }
  void release() { nodes.clear(); }

private:
  std::vector<NfaNode*> nodes;
};

/// The reading of one record: the nodes are made first, then linked once all exist.
class Reader {
public:
  Reader(const std::string& bytes, const NfaGraphCodec::Elements& elements)
      : in(bytes), elements(elements), count(in.count()), made(count), reached(count, false) {}

  NfaGraphCodec::Graph read() {
    for (std::uint64_t i = 0; i < count; ++i) {
      if (i > 0 && !reached[i]) refuse("automaton node reached from no node before it");
      readNode();
    }
    NfaGraphCodec::Graph graph;
    const std::uint64_t openEnds = in.count();
    for (std::uint64_t i = 0; i < openEnds; ++i) {
      const std::uint64_t place = in.number();
      if (place >= count) refuse("open end outside the automaton");
      graph.openEnds.append(made.at(place));
    }
    if (!in.atEnd()) refuse("bytes after the automaton record");
    const auto forEachWay = [this](std::size_t place, const auto& visit) { forEachWayOf(place, visit); };
    const auto isSplit = [this](std::size_t place) {
      return made.at(place)->isEpsilon() && !made.at(place)->isTerminal();
    };
    if (hasOpenLoop(count, forEachWay, isSplit)) refuse("automaton cycle that no loop-back node closes");
    link(graph.openExits);
    graph.start = count > 0 ? made.at(0) : nullptr;
    made.release();
    return graph;
  }

private:
  void readNode() {
    firstWays.push_back(ways.size());
    const std::uint8_t flags = in.byte();
    const std::uint8_t kind = flags & kindBits;
    if ((flags & ~knownFlags) != 0 || kind > terminal || ((flags & loopBackFlag) && kind != labelled))
      refuse("unknown automaton node");
    if (flags & ruleIdFlag) ruleId = readRuleId();
    const std::int8_t tag = (flags & tagFlag) ? std::int8_t(in.byte()) : 0;
    NfaNode* node = nullptr;
    if (kind == labelled) {
      NfaNodeBasic* basic = made.add(new NfaNodeBasic(ruleId, readElement()));
      basic->setLoopBack(flags & loopBackFlag);
      node = basic;
      ways.push_back(readWay());
    } else if (kind == split) {
      node = made.add(new NfaNodeSplit(ruleId));
      const std::uint64_t branches = in.count();
      ways.push_back(std::uint32_t(branches));
      for (std::uint64_t i = 0; i < branches; ++i) ways.push_back(readWay());
    } else {
      node = made.add(new NfaNodeTerminal(ruleId));
    }
    node->setTag(tag);
  }

  int readRuleId() {
    const std::int64_t value = unzigzag(in.number());
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      refuse("rule id out of range in an automaton record");
    return int(value);
  }

  DlgElement* readElement() {
    const std::uint64_t place = in.number();
    if (place > elements.size()) refuse("element outside the table of the model file");
    return place == 0 ? nullptr : elements[place - 1];
  }

  /// A way out: a place plus one, 0 for an open exit; the node it names is reached.
  std::uint32_t readWay() {
    const std::uint64_t way = in.number();
    if (way > count) refuse("way out of the automaton");
    if (way > 0) reached[way - 1] = true;
    return std::uint32_t(way);
  }

  /// Calls `visit(target, counts)` with the place of each node that a way out of the node at
  /// `place` names; `counts` is false for a loop-back node's way out, which closes a loop.
  template <class Visit>
  void forEachWayOf(std::size_t place, const Visit& visit) const {
    const NfaNode* node = made.at(place);
    if (node->isTerminal()) return;
    std::size_t at = firstWays[place];
    const std::size_t end = node->isEpsilon() ? at + 1 + ways[at] : at + 1;
    if (node->isEpsilon()) ++at;
    for (; at < end; ++at)
      if (ways[at] > 0) visit(std::size_t(ways[at] - 1), !node->isLoopBack());
  }

  /// Gives the nodes their ways out; the nodes with an open exit are appended to `openExits`.
  void link(QList<NfaNode*>& openExits) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
      NfaNode* node = made.at(i);
      if (node->isTerminal()) continue;
      const std::uint32_t branches = node->isEpsilon() ? ways[at++] : 1;
      for (std::uint32_t j = 0; j < branches; ++j) {
        if (ways[at] == 0) openExits.append(node);
        if (node->isEpsilon())
          node->addNext(made.way(ways[at++]));
        else
          node->setNext(made.way(ways[at++]));
      }
    }
  }

  Input in;
  const NfaGraphCodec::Elements& elements;
  const std::uint64_t count;         // nodes in the record
  MadeNodes made;                    // the nodes read so far, by place
  std::vector<bool> reached;         // per place: a node read so far has a way to it
  std::vector<std::uint32_t> ways;   // per labelled node its way; per split its count, then each
  std::vector<std::size_t> firstWays;  // per place: where its entries in `ways` start
  int ruleId = 0;                    // the rule id of the node read last
};

}  // namespace

std::string NfaGraphCodec::encode(const NFA& automaton, const PlaceOf& placeOf) {
  QList<NfaNode*> nodes;
  automaton.getNodes(nodes);
  std::unordered_map<const NfaNode*, std::uint32_t> nodePlaces;
  nodePlaces.reserve(std::size_t(nodes.size()));
  for (int i = 0; i < nodes.size(); ++i) nodePlaces.emplace(nodes[i], std::uint32_t(i));
  const auto way = [&nodePlaces](const NfaNode* next) { return next ? nodePlaces.at(next) + 1 : 0; };
  std::string out;
  putNumber(out, std::uint64_t(nodes.size()));
  int ruleId = 0;
  for (const NfaNode* node : nodes) {
    const std::uint8_t kind = node->isTerminal() ? terminal : node->isEpsilon() ? split : labelled;
    std::uint8_t flags = kind;
    if (node->isLoopBack()) flags |= loopBackFlag;
    if (node->getRuleId() != ruleId) flags |= ruleIdFlag;
    if (node->getTag() != 0) flags |= tagFlag;
    out.push_back(char(flags));
    if (flags & ruleIdFlag) {
      ruleId = node->getRuleId();
      putNumber(out, zigzag(ruleId));
    }
    if (flags & tagFlag) out.push_back(char(node->getTag()));
    if (kind == labelled) {
      putNumber(out, placeOf(node->getElement()));
      putNumber(out, way(node->getNextAt(0)));
    } else if (kind == split) {
      putNumber(out, std::uint64_t(node->getNextCount()));
      for (int i = 0; i < node->getNextCount(); ++i) putNumber(out, way(node->getNextAt(i)));
    }
  }
  putNumber(out, std::uint64_t(automaton.getOpenEnds().size()));
  for (const NfaNode* end : automaton.getOpenEnds()) {
    const auto place = nodePlaces.find(end);
    if (place == nodePlaces.end()) throw std::logic_error("open end not reached from the automaton's start");
    putNumber(out, place->second);
  }
  return out;
}

NfaGraphCodec::Graph NfaGraphCodec::decode(const std::string& bytes, const Elements& elements) {
  return Reader(bytes, elements).read();
}

}  // namespace Dialog
}  // namespace RZ
