// Filing of finished paths, captures and printed forms shared by the matchers.
#include "matching/Matcher.h"

#include "core/automata/DfaEdge.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgAffectation.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"

#include <sstream>

namespace RZ {
namespace Dialog {

namespace {

// Each concept-name capture is filed under this prefix followed by a number from 1 up, never under
// the bare name.
const QString conceptNameVariable("Dialog/ConceptName");

/// The number of numbered concept-name captures already stored on a path, whatever rule they
/// are stored for: each learning concept stores under its own concept rule.
int conceptNameCount(const MatchPath::Variables& variables) {
  int count = 0;
  for (const QHash<QString, QString>& ruleVariables : variables) {
    for (auto it = ruleVariables.constBegin(); it != ruleVariables.constEnd(); ++it) {
      // All rules are counted, so two concept rules on one path never file under the same number.
      if (it.key().startsWith(conceptNameVariable) && it.key() != conceptNameVariable) ++count;
    }
  }
  return count;
}

bool isConceptDefinition(const ModelRule* rule) {
  return rule->getType() == RuleType::Concept || rule->getType() == RuleType::DynamicConcept;
}

}  // namespace

Matcher::Matcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager)
    : automaton(automaton), noSpace(false), ruleManager(ruleManager) {}

Matcher::~Matcher() = default;

bool Matcher::isExact() const { return false; }

void Matcher::setNoSpaceLanguage(bool on) { noSpace = on; }

void Matcher::addResult(const boost::shared_ptr<MatchingResult>& result, DfaNode* node, const MatchPath& path,
                        float score) {
  if (!node || !node->isTerminal() || !acceptsPath(path)) return;
  for (ModelRule* rule : ruleCandidates(node)) {
    if (!isFileable(rule)) continue;
    if (!result->improves(rule, score)) continue;  // spares the texts of a path that changes nothing
    // A path that passed the low-priority marker is filed at priority 0, whatever the rule's own
    // priority.
    const int priority = path.priority ? 0 : rule->getPriority();
    result->add(priority, score, rule, collectVariables(path, rule->getId()),
                path.isWildcardRule(rule->getId()), path.count, alignmentText(path), path.context);
  }
}

bool Matcher::isFileable(const ModelRule* rule) {
  // A concept definition is never filed on its own; its captures reach the calling rule through
  // collectVariables.
  return rule && rule->isActive() && rule->getId() >= 0 && !isConceptDefinition(rule);
}

bool Matcher::acceptsPath(const MatchPath& path) const {
  // A matcher that is not exact drops paths that passed an exact-only marker, and a path still
  // inside a concept is never filed.
  return (isExact() || !path.exact) && !path.inConcept();
}

QList<ModelRule*> Matcher::ruleCandidates(const DfaNode* node) const {
  QList<ModelRule*> rules;
  // Without a rule manager each terminal gives null, which isFileable then skips.
  for (int id : node->getTerminals()) rules.append(ruleManager ? ruleManager->get(id) : nullptr);
  return rules;
}

void Matcher::recordCaptures(MatchPath& path, const DfaEdge& edge, const QString& value, bool append) const {
  const VariableHash tags = path.captureTags(edge);
  // One step may push two pieces: the tagged text and, for an assignment, its named value.
  if (!tags.isEmpty()) path.captures.push({tags, 0, QString(), value, append});
  DlgElement* element = edge.getElement();
  if (element && element->isType(ElementKind::Affectation)) {
    DlgAffectation* affectation = static_cast<DlgAffectation*>(element);
    const QPair<QString, QString> assignment = affectation->getNameAndValue();
    path.captures.push({VariableHash(), affectation->getRuleId(), assignment.first, assignment.second, append});
  }
  if (element && element->isType(ElementKind::Open)) path.addWildcardTags(tags);
}

MatchPath::Variables Matcher::capturedVariables(const MatchPath& path) const { return xStoreCaptures(path, nullptr); }

MatchPath::Variables Matcher::xStoreCaptures(const MatchPath& path, const QSet<int>* rules) const {
  MatchPath::Variables variables;
  path.captures.forEach([&](const MatchPath::Capture& piece) {
    // An untagged piece is stored under its rule whether or not that rule is in the filter; its
    // empty tags then make the loops below do nothing.
    if (piece.tags.isEmpty()) storeCapture(variables, piece.ruleId, piece.name, piece);
    // A piece of a link shared by many rules holds a tag per rule: a path filed for one of them
    // looks its few rules up there rather than going through the whole table. Tags are numbers,
    // never the concept name, so the rules of one piece may be stored in any order.
    if (rules && rules->size() < piece.tags.size()) {
      // A rule missing from the tags yields 0 through value(), which xStoreTagged skips. Example:
      // two rules against a piece tagged for 200 rules cost two lookups.
      for (int rule : *rules) xStoreTagged(variables, rule, piece.tags.value(rule), piece);
      return;
    }
    for (auto it = piece.tags.constBegin(); it != piece.tags.constEnd(); ++it) {
      if (!rules || rules->contains(it.key())) xStoreTagged(variables, it.key(), it.value(), piece);
    }
  });
  return variables;
}

void Matcher::xStoreTagged(MatchPath::Variables& variables, int ruleId, int tag, const MatchPath::Capture& piece) const {
  // Only numbers above 0 are stored, under their decimal text: tag 2 becomes variable "2".
  if (tag > 0) storeCapture(variables, ruleId, QString::number(tag), piece);
}

void Matcher::storeCapture(MatchPath::Variables& variables, int ruleId, const QString& name,
                           const MatchPath::Capture& piece) const {
  QHash<QString, QString>& ruleVariables = variables[ruleId];
  if (name != conceptNameVariable) {
    xJoin(ruleVariables[name], piece);  // grows in place: the whole store stays linear
    return;
  }
  // The joined piece is filed under the next free number across all rules. Example: with
  // "Dialog/ConceptName1" already stored under any rule, this piece becomes "Dialog/ConceptName2".
  QString old = ruleVariables.take(name);
  xJoin(old, piece);
  ruleVariables[conceptNameVariable + QString::number(conceptNameCount(variables) + 1)] = old;
}

void Matcher::xJoin(QString& text, const MatchPath::Capture& piece) const {
  // Example: "New" appended with "York" gives "New York"; a no-space language gives "NewYork", and
  // an empty side adds no blank.
  if (!noSpace && piece.append && !text.isEmpty() && !piece.value.isEmpty()) text += ' ';
  text += piece.value;
}

QHash<QString, QString> Matcher::collectVariables(const MatchPath& path, int ruleId) const {
  const QList<int> finished = path.finishedConcepts.toList();
  QSet<int> rules(finished.begin(), finished.end());
  // Only the rule being filed and the concepts finished on the path are stored, which keeps the
  // work to the pieces these rules tag.
  rules.insert(ruleId);
  const MatchPath::Variables variables = xStoreCaptures(path, &rules);
  QHash<QString, QString> collected = variables.value(ruleId);
  for (int conceptId : finished) {
    const QHash<QString, QString> captured = variables.value(conceptId);
    // A concept's variable overwrites the rule's own variable of the same name, and a concept
    // later in the list wins over an earlier one.
    for (auto it = captured.constBegin(); it != captured.constEnd(); ++it) collected.insert(it.key(), it.value());
  }
  for (QString& value : collected) {
    // Example: "l ' homme" becomes "l'homme" and "10 : 30" becomes "10:30"; the three replacements
    // act on the same string in turn.
    value.replace(" ' ", "'").replace(" - ", "-").replace(" : ", ":");
  }
  return collected;
}

QString Matcher::alignmentText(const MatchPath& path) const {
  QString words;
  QString steps;
  const DlgElement* remembered = nullptr;  // the element of the last step with one
  for (const AlignmentStep& step : path.steps.toList()) {
    if (step.element) {
      // A "*" step right after another "*" step is left out of both the words and the bracketed
      // list. Steps without an element do not reset the remembered element.
      const bool repeatedSlot = isRepeatedSlot(step.element, remembered);
      remembered = step.element;
      if (repeatedSlot) continue;
      words += step.element->getText() + ' ';
    }
    if (!steps.isEmpty()) steps += "; ";
    steps += step.toString();
  }
  // The result has the form "w1 w2 [s1; s2]", with a blank after each word.
  return words + "[" + steps + "]";
}

bool Matcher::isRepeatedSlot(const DlgElement* element, const DlgElement* before) {
  return element && before && element->getText() == "*" && before->getText() == "*";
}

std::string Matcher::resultToString(const boost::shared_ptr<MatchingResult>& result) {
  std::ostringstream text;
  // The number printed is 1 minus the score, so a higher printed value means a better match.
  text << "Matching result: (" << (1.0f - result->getScore()) << ") " << result->getText().toStdString();
  return text.str();
}

}  // namespace Dialog
}  // namespace RZ
