// Lists the accepted paths of a DFA one at a time, as sentences or as output items. The walk is
// lazy: a tree of DfaInstantiatorState objects, one per node reached through one link, each with
// the candidates still to try, grows along the paths taken, and a state is freed as soon as it is
// exhausted, so memory follows the length of the paths and not their number. No accepted path is
// produced twice; the order is sequential, random or first-only per state. Links back to their
// own node are never followed, so the loops of open wildcards stay finite. An automaton that goes
// round otherwise, which only a damaged model file holds, is stopped with WalkBound: a path longer
// than the automaton with its concepts spelt out throws RZError, and the walk starts again from
// the root.
#pragma once

#include "core/automata/ConceptWatch.h"
#include "core/automata/DFA.h"
#include "parser/OutputCommand.h"
#include "value/ArchiveAccess.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaInstantiatorState;
class DfaStatePool;

class DfaInstantiator {
private:
  RZ_ARCHIVE_ACCESS(DfaInstantiator);

public:
  /// No automaton, not random; the random generator is not seeded.
  DfaInstantiator();
  /// Seeds the generator of random orders from the clock (seconds) and starts at the root: in random
  /// order when asked, else in sequence. The automaton stays with the caller.
  DfaInstantiator(const DFA& automaton, bool random);
  /// The same, taking its states and shared items from the pool given: listings made one after
  /// the other over the same concepts share what they learnt of them.
  DfaInstantiator(const DFA& automaton, bool random, const std::shared_ptr<DfaStatePool>& pool);
  /// Copies the automaton, filter and flag, seeds, and starts afresh.
  DfaInstantiator(const DfaInstantiator& other);
  /// Copies the automaton, filter and flag and starts afresh, without seeding.
  DfaInstantiator& operator=(const DfaInstantiator& other);
  /// Frees the states, not the automaton.
  ~DfaInstantiator();

  /// The next path's sentence (its type-1 items joined by blanks); false, with the text left as it
  /// was, when there is no root or every path was produced.
  bool nextSentence(QString& text);
  /// The same sentence appended to `bytes` as UTF-8; false, with nothing appended, at the end.
  bool appendNextSentence(QByteArray& bytes);
  /// Gives unresolved candidates another chance, then appends the next path's items and a type-42
  /// "scope" item; after the last path it starts again. When no path is found even then, the list
  /// is emptied. Nothing without a root.
  void next(QList<OutputCommand>& items);
  /// Appends the text of `next` (with concept values when asked) to the text.
  void appendNext(QString& text, bool withConceptValues);
  /// Starts the enumeration again.
  void reset();
  /// Destroys the current automaton's nodes, takes the new one and starts again.
  void setDfa(const DFA& automaton);
  /// Destroys the automaton's nodes (when the instantiator is its only user).
  void destroyDfa();
  /// Only paths ending at a terminal of these rules are produced; empty means every rule.
  void setRuleFilter(const QSet<int>& rules);
  /// The automaton's text form.
  std::string display() const;
  /// The automaton enumerated.
  const DFA& getDfa() const { return automaton; }
  /// True only for the same object.
  bool operator==(const DfaInstantiator& other) const { return this == &other; }

private:
  /// Gives the states back to the pool.
  void xDropRoot();
  /// A fresh root state; none without a root node.
  void xReset();
  /// Walks along the current candidates into `path`, from the state at `resume` on (the states
  /// above it keep their place); answers the last state, not on the path, or null when a
  /// candidate gave no child.
  DfaInstantiatorState* xGetCurrentPath();
  /// Moves to the next complete path, left in `path`; false when the root has no candidate left.
  /// With record, candidates cut by an unresolved item are noted for `next` to try again. A path
  /// longer than the automaton spelt out, a walk nested too deeply in the answer that runs it, or
  /// one started again from inside itself (by an item of its own automaton), throws RZError and
  /// the enumeration starts again.
  bool xNextPath(bool record);
  /// xNextPath's walk, within the bounds that xNextPath keeps.
  bool xNextPathWithin(bool record);
  /// Where the walk after an advance starts: the state that advanced, or a state above it that
  /// draws its choice anew at random each time.
  std::size_t xResumeLevel() const;
  /// After a dead end: drops at once the states at the end of the path that ran out of candidates
  /// and accept nothing, so that unwinding a long path costs its length once, not its square.
  void xDropExhausted();
  /// Before a walk goes on from where the last call left it: when a concept it may have entered
  /// got another automaton since, drops the states (they may hold the freed nodes) and starts again.
  void xFollowConcepts();
  /// xNextPath, and once more from a fresh root when it fails.
  bool xNextPathRestarting();
  /// True when the node ends a rule that passes the filter.
  bool xIsAccepted(const DfaNode* node) const;
  /// Appends the current path's items other than type 0.
  void xAppendItems(QList<OutputCommand>& items) const;

  DFA automaton;                              // shared handle; not freed unless asked
  QSet<int> ruleFilter;                       // empty: every rule
  std::shared_ptr<DfaStatePool> pool;         // where the states come from and go back to
  DfaInstantiatorState* root;                 // the enumeration tree, from the pool; null without a root node
  bool random;                                // the root state takes order 1
  std::vector<DfaInstantiatorState*> path;    // the states of the path last taken
  std::size_t resume;                         // the level of `path` where the next walk starts
  ConceptWatch concepts;                      // the concepts the walk may enter, watched from the first call
  std::size_t longest;                        // the most states a path may hold: those of the automaton
                                              // spelt out, and a dead end; set with the concepts' watch
  bool walking;                               // a walk to the next path is under way
};

/// The text of output items: type-1 items give their first parameter, with concept values
/// type-62 items give "value(concept)"; pieces are joined by one blank.
QString itemsToText(const QList<OutputCommand>& items, bool withConceptValues);
/// Appends the piece of one item to the text as itemsToText does.
void appendItemText(QString& text, const OutputCommand& item, bool withConceptValues);

}  // namespace Dialog
}  // namespace RZ
