// The base of every matcher: a matcher decides which rules of one compiled automaton (one
// language, one model kind) accept one tokenised utterance and files them, with their scores and
// captured variables, into a MatchingResult. A matcher serves one match and is then dropped.
// What the automaton-walking matchers share lives here: the acceptance of a finished path, the
// filing of its rules, the store of captures (carried in the path, never in the automaton) and
// the alignment text that logs show.
#pragma once

#include "core/automata/DFA.h"
#include "matching/MatchPath.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <boost/shared_ptr.hpp>
#include <string>

namespace RZ {
namespace Dialog {

class DfaEdge;
class DlgElement;
class DfaNode;
class MatchingResult;
class ModelRule;
class RuleManager;

class Matcher {
public:
  /// A matcher over a copy of the automaton handle (the nodes stay the caller's) and the rule
  /// manager that resolves rule ids; captured words are joined with blanks.
  Matcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager);
  virtual ~Matcher();
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;

  /// A new result holding the rules that accept the sentence.
  virtual boost::shared_ptr<MatchingResult> match(const TokenizedSentence& sentence) = 0;
  /// "Matching result: (" + (1 - score) + ") " + the winner's text, as UTF-8; draws the winner.
  virtual std::string resultToString(const boost::shared_ptr<MatchingResult>& result);
  /// True for a matcher that accepts paths through an exact-only marker; false here.
  virtual bool isExact() const;

  /// Captured words are joined without a blank (languages written without spaces).
  void setNoSpaceLanguage(bool on);

  /// Files the rules ending at the node (active, not concept definitions, valid ids) with the
  /// path's variables, text, count and context, when the node is terminal and the path accepted.
  /// A path whose score is no lower than the one recorded changes nothing (its texts are not made).
  void addResult(const boost::shared_ptr<MatchingResult>& result, DfaNode* node, const MatchPath& path,
                 float score);
  /// True when the path is outside every concept and, unless this matcher is exact, passed no
  /// exact-only marker.
  bool acceptsPath(const MatchPath& path) const;
  /// The rules of the node's terminal ids, in order; null for an id that names no rule.
  QList<ModelRule*> ruleCandidates(const DfaNode* node) const;
  /// True when addResult may file the rule: it is active, has a valid id and defines no concept.
  static bool isFileable(const ModelRule* rule);
  /// Stores `value` under every capture number that applies to the edge taken (one piece,
  /// however many rules capture it), and an assignment's name and value; marks the rules of a
  /// capturing open slot. Constant time: the pieces are joined by capturedVariables.
  void recordCaptures(MatchPath& path, const DfaEdge& edge, const QString& value, bool append) const;
  /// The path's captured variables, per rule: its pieces joined in the order stored. Time and
  /// memory linear in the pieces' length.
  MatchPath::Variables capturedVariables(const MatchPath& path) const;
  /// The rule's captures on the path, with those of the concepts the path finished; " ' ",
  /// " - " and " : " are closed up.
  QHash<QString, QString> collectVariables(const MatchPath& path, int ruleId) const;
  /// The pattern texts of the steps, then the steps in brackets; runs of "*" show once.
  QString alignmentText(const MatchPath& path) const;
  /// True when a step on `element` right after one on `before` (the last step with an element)
  /// is left out of the alignment text: both are labelled "*".
  static bool isRepeatedSlot(const DlgElement* element, const DlgElement* before);

protected:
  /// Appends the piece's value to `text`, with a blank as storeCapture says.
  void xJoin(QString& text, const MatchPath::Capture& piece) const;

  DFA automaton;                             // shares the caller's nodes; never destroyed here
  bool noSpace;                              // join captured words without a blank
  boost::shared_ptr<RuleManager> ruleManager;  // resolves rule ids

private:
  /// The path's captured variables: every assignment, and the captures of the given rules only
  /// (of every rule without them).
  MatchPath::Variables xStoreCaptures(const MatchPath& path, const QSet<int>* rules) const;
  /// Stores the piece for the rule under the capture number `tag`; nothing for a tag of 0 or below.
  void xStoreTagged(MatchPath::Variables& variables, int ruleId, int tag, const MatchPath::Capture& piece) const;
  /// Appends the piece's value to the rule's variable of that name, with a blank when the piece
  /// appends, the language is not noSpace and both are not empty. "Dialog/ConceptName" is
  /// numbered: the n-th such capture on the path, over every rule, becomes "Dialog/ConceptName<n>".
  void storeCapture(MatchPath::Variables& variables, int ruleId, const QString& name,
                    const MatchPath::Capture& piece) const;
};

}  // namespace Dialog
}  // namespace RZ
