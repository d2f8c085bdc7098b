// Determinises NFAs by subset construction (the Determinizer, whose working storage a builder
// keeps from one automaton to the next: determinising many automata, keep one builder). Each new
// DFA node is told to the registry the caller passes, once per rule whose NFA nodes lie in its
// subset. The builder owns nothing it builds.
#pragma once

#include "core/automata/DFA.h"
#include "core/automata/Determinizer.h"
#include "core/automata/DfaNodeRegistry.h"
#include "value/ArchiveAccess.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <boost/shared_ptr.hpp>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgConcept;
class DfaNode;
class NFA;
class NfaNode;
class NfaNodeSet;

class DfaBuilder {
private:
  RZ_ARCHIVE_ACCESS(DfaBuilder);

public:
  /// A link recorded for a concept: source node, target node and the link's index in the source.
  struct StoredLink {
    DfaNode* source = nullptr;
    DfaNode* target = nullptr;
    int index = 0;

    /// The model file's record: source and target (tracked), then the index.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
      ar & source;
      ar & target;
      ar & index;
    }
  };

  /// Without a registry (the model's rule manager) no node is registered with any rule.
  explicit DfaBuilder(const boost::shared_ptr<DfaNodeRegistry>& ruleManager = boost::shared_ptr<DfaNodeRegistry>());
  virtual ~DfaBuilder();

  /// Limits of one determinisation, far above what scripts need: states made, and subset members
  /// kept to tell states apart (8 bytes each, 256 MiB in all).
  static const std::size_t StateBudget = std::size_t(1) << 22;
  static const std::size_t MemberBudget = std::size_t(1) << 25;

  /// The automaton of the NFA that starts at the node; empty for a null start.
  DFA build(NfaNode* start);
  /// The automaton of a subset of start nodes; empty for an empty subset.
  DFA xBuild(NfaNodeSet& start);
  /// Builds the concept's automaton (empty for a null NFA), then hands it and the NFA to the
  /// concept. The links stored under the concept, in the automaton it frees, are dropped first.
  void buildConcept(NFA* automaton, DlgConcept* concept);
  /// Takes back the nodes of an automaton this builder made, which nothing refers to any more, for
  /// the automata it builds next (freeing them instead when it keeps enough); the handle is
  /// emptied. For listings that determinise one automaton after the other.
  void recycle(DFA& automaton);
  /// True when the last automaton asked for passed a budget: it was given up, its nodes freed
  /// and nothing registered, and the automaton answered is empty.
  bool isOverBudget() const { return overBudget; }
  /// Other limits than StateBudget and MemberBudget.
  void setBudget(std::size_t states, std::size_t members);
  /// The states one automaton of this builder may have.
  std::size_t getStateBudget() const { return stateBudget; }
  /// The subset members one determinisation of this builder may keep.
  std::size_t getMemberBudget() const { return memberBudget; }
  /// The states of the last automaton built; 0 when it was given up or empty.
  std::size_t countLastStates() const { return overBudget ? 0 : determinizer.countMade(); }
  /// The largest state budget: past it the subset members, kept in the default proportion to the
  /// states, could not be counted.
  static constexpr std::size_t MaxStateBudget = std::size_t(-1) / (MemberBudget / StateBudget);
  /// Process-wide: builders made afterwards may make `states` states (instead of StateBudget) and
  /// keep subset members in the default proportion to them; a larger number than MaxStateBudget
  /// counts as MaxStateBudget.
  static void setDefaultBudget(std::size_t states);
  /// The states one automaton of the builders made now may have.
  static std::size_t getDefaultBudget();
  /// How an automaton given up for a budget of `states` is reported, after what was given up:
  /// "passes the determinisation budget of <states> states (raise it with <way>, or split the
  /// rule)", the way being the one setBudgetWay last gave. The one wording of every such report.
  static QString describeOverBudget(std::size_t states);
  /// Process-wide: what the over-budget reports name as the way to raise the budget; at start
  /// "DialogModel::setDeterminisationBudget", the library's own setting. A program that takes the
  /// budget from elsewhere (the tool, from its environment) names that instead.
  static void setBudgetWay(const QString& way);
  /// Empties both stored-link tables.
  void clear();
  /// Records the source's last link under the concept.
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  void storeLink(DlgConcept* concept, DfaNode* source);
  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  void setRuleManager(const boost::shared_ptr<DfaNodeRegistry>& manager);

private:
  /// Registers the node with the rules of these members (and counts it active when asked).
  void xRegister(DfaNode* node, Determinizer::Members members);

  boost::shared_ptr<DfaNodeRegistry> ruleManager;  // may be empty: then nothing is registered
  QHash<DlgConcept*, StoredLink> storedLinks;  // one recorded link per concept
  bool countActive;                            // count each new node active; set only from a model file
  bool overBudget;                             // the last automaton built passed a budget
  std::size_t stateBudget;                     // states one automaton may have
  std::size_t memberBudget;                    // subset members one determinisation may keep
  QList<DfaNode*> terminalNodes;               // terminal nodes made while countActive is set
  QHash<DlgConcept*, QList<QPair<DFA, QList<DfaNode*>>>> storedLinkLists;  // travels in the model file
  Determinizer determinizer;                   // the subset construction and its working storage
};

}  // namespace Dialog
}  // namespace RZ
