// A reference to a concept: a named list of phrases defined by a concept rule. The concept owns
// the nodes of its deterministic automaton, which matchers and the sentence enumeration enter in
// place of the reference; its NFA serves the answer instantiation and is owned by its rule.
#pragma once

#include "core/automata/DFA.h"
#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

#include <atomic>
#include <cstdint>

namespace RZ {
namespace Dialog {

class NFA;

class DlgConcept : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgConcept);
  DlgConcept() : DlgConcept(QString()) {}

public:
  /// A concept not yet defined: rule id -1, no automata.
  explicit DlgConcept(const QString& name);
  /// Frees the DFA nodes.
  ~DlgConcept() override;

  /// The concept's NFA; null until set. Not owned.
  virtual NFA* getNfa() const;
  /// Called by setDfa with whether the new DFA has a root; nothing here.
  virtual void onDfaChanged(bool hasRoot);
  /// Called by setNfa with whether the new NFA has a start node; nothing here.
  virtual void onNfaChanged(bool hasStart);

  /// Always true.
  bool setRuleId(int id);
  int getRuleId() const;
  /// Frees the nodes of the automaton held so far (unless it is the same) and takes a new change
  /// stamp, stores a copy of the handle (the concept now owns the nodes), then onDfaChanged.
  void setDfa(const DFA& automaton);
  /// A copy of the handle: a view of the nodes, valid until the concept gets another automaton
  /// or goes. A view kept beyond one call watches the change stamps below.
  DFA getDfa() const;
  /// The process's change stamp: grows each time any concept gets another automaton, so what was
  /// found of the concepts under one stamp holds as long as the stamp is the same.
  static std::uint64_t changeStamp();
  /// The stamp this concept's latest automaton took; 0 while it never got one.
  std::uint64_t getChangedAt() const { return changedAt; }
  /// True when no concept reachable from this one, through the concepts its automaton names,
  /// leads back to a concept already passed: such a concept is never met again inside itself.
  /// What is found is kept on the concepts until any concept gets another automaton.
  bool isCycleFree() const;
  /// Stores the pointer, then onNfaChanged.
  void setNfa(NFA* automaton);

  bool isType(ElementKind kind) const override;
  /// False: matchers descend into the automaton instead.
  bool match(const QString& token) override;
  /// Type 3 with the name.
  OutputCommand instantiate() override;
  /// Texts and defining rule ids equal.
  bool isEqual(const DlgElement* other) const override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

protected:
  /// True when markLoopFree was given the present stamp.
  bool isKnownLoopFree() const { return loopFreeAt.load(std::memory_order_relaxed) == changeStamp(); }
  /// Remembers that the concept was found free of loops under the stamp.
  void markLoopFree(std::uint64_t stamp) const { loopFreeAt.store(stamp, std::memory_order_relaxed); }

  int ruleId;  // id of the defining rule; -1 until defined
  std::uint64_t changedAt;  // the stamp setDfa took when it last replaced the automaton
  mutable std::atomic<std::uint64_t> loopFreeAt;  // the stamp under which no loop was found; 0 none
  DFA dfa;     // owned nodes; no root at start
  NFA* nfa;    // not owned; null at start
};

}  // namespace Dialog
}  // namespace RZ
