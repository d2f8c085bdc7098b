// One compiled rule: identity, description, activation and the automata it owns or is registered
// with. Activation is the one subtle part: a change reaches events, listeners and nodes in that
// order, while coming on always restores the priority and going off always reaches the sub-rules,
// so that the scope can undo a demotion and switch whole sub-trees off.
#include "core/rules/ModelRule.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaExpansion.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/DfaNode.h"
#include "core/automata/DfaStatePool.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaNode.h"
#include "core/automata/OwnedDfa.h"
#include "core/automata/OwnedNfa.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElement.h"
#include "core/elements/Tokenizer.h"
#include "core/rules/ActivationListener.h"
#include "core/rules/RuleTree.h"
#include "platform/Log.h"
#include "value/AbandonedLoad.h"

#include <QSet>
#include <QStringBuilder>
#include <QTime>
#include <algorithm>
#include <cstring>

namespace RZ {
namespace Dialog {

namespace {
// The category under which this file's warnings and errors are logged, among them the refusal to
// reactivate an unloaded rule and the skipped-sentences message.
const ku::log::CategoryHandle ruleLog = ku::log::addCategory("Dialog.ModelRule");
// Process-wide and read only by the second constructor, so switching it changes the starting state
// of rules made afterwards, never of existing ones.
bool passiveTriggerRules = false;

// Super triggers, triggers and proposals are the types the passive-trigger switch makes start
// active.
bool startsPassive(RuleType type) {
  return type == RuleType::SuperTrigger || type == RuleType::Trigger || type == RuleType::Proposal;
}
}  // namespace

// Unlike the loading constructor, parentId starts at 0 here rather than -1, and no priority is
// computed.
ModelRule::ModelRule()
    : id(0), column(0), line(0), level(0), parentId(0), priority(0), type(RuleType::SuperTriggerModel),
      model(ModelKind::Garbage), active(false), loaded(true), focused(false), used(false), repeat(false),
      hasListener(false), firstListener(nullptr), input(nullptr) {}

ModelRule::ModelRule(int id, const QString& topic, const QString& language, int column, int line,
                     RuleType type, int level, ModelKind model)
    : id(id), column(column), line(line), level(level), parentId(-1), priority(0), type(type), model(model),
      active(false), loaded(true), focused(false), used(false), repeat(false), hasListener(false),
      topic(topic), language(language), firstListener(nullptr), input(nullptr) {
  // Priority depends only on type and level, both set by now; e.g. a level-0 trigger gets 2 x (0 +
  // 2 - 1) + 2 = 4.
  computePriority();
  // `active` is assigned directly rather than through setActive, so no event subscribes and no
  // listener or node is told: none are registered yet.
  active = type == RuleType::Concept || type == RuleType::DynamicConcept ||
           (passiveTriggerRules && startsPassive(type));
}

ModelRule::~ModelRule() {
  // While an abandoned load is underway, the destructor frees neither the input NFA nor the answer
  // NFA.
  if (AbandonedLoad::underway()) return;
  deleteNfa();
  output.destroyNfa();
}

int ModelRule::getId() const { return id; }
QString ModelRule::getTopic() const { return topic; }
QString ModelRule::getLanguage() const { return language; }
int ModelRule::getColumn() const { return column; }
int ModelRule::getLine() const { return line; }
RuleType ModelRule::getType() const { return type; }
bool ModelRule::isActive() const { return active; }
bool ModelRule::isLoaded() const { return loaded; }

void ModelRule::setActive(bool on) {
  // Only a real change reaches events, listeners and nodes, so repeated calls with the same value
  // never double-subscribe or double-notify.
  if (on != active) {
    // Coming on is refused only when the rule is currently off; unload leaves it off, so every
    // later setActive(true) lands here.
    if (!loaded && on) {
      KU_LOG_WARNING(ruleLog) << "Rule " << id << "is unloaded";
      KU_LOG_WARNING(ruleLog) << "You are not allowed to reactivate an unloaded rule";
      return;
    }
    active = on;
    for (DlgElement* event : xRareOrEmpty().events) event->subscribe(on, topic);
    xNotify(on);
    for (DfaNode* node : xRareOrEmpty().dfaNodes) {
      if (node) node->updateActive(on);
    }
  }
  // Runs on every call: setActive(true) overwrites a priority the scope set with setPriority, and
  // setActive(false) recurses through the whole sub-tree, since each sub-rule's call also switches
  // its own sub-rules off.
  if (on)
    computePriority();
  else
    setSubRulesActive(false);
}

void ModelRule::setApp(const QString& label) {
  // An empty label on a rule without rare fields is dropped, since getApp already returns "" for
  // it; once the rare fields exist, an empty label clears the previous one.
  if (rare || !label.isEmpty()) xRare().app = label;
}

QString ModelRule::getApp() const { return xRareOrEmpty().app; }

void ModelRule::setAuxLabel(const QString& label) {
  // Same rule as setApp: the rare fields are made only for a non-empty label.
  if (rare || !label.isEmpty()) xRare().auxLabel = label;
}

QString ModelRule::getAuxLabel() const { return xRareOrEmpty().auxLabel; }

ModelRule::Rare& ModelRule::xRare() {
  // Made lazily so that most rules never allocate it.
  if (!rare) rare.reset(new Rare());
  return *rare;
}

const ModelRule::Rare& ModelRule::xRareOrEmpty() const {
  // One shared empty instance serves every rule without rare fields, so getDfaNodes can return a
  // reference even when nothing was ever registered.
  static const Rare none;
  return rare ? *rare : none;
}

QString ModelRule::toString() const {
  return getTypeName() % QLatin1String(" model:") % getModelName() % QLatin1String(" app:") % getApp() %
         QLatin1String(" topic:") % topic % QLatin1String(" lang:") % language % QLatin1String(" line:") %
         QString::number(line);
}

std::map<std::string, std::string> ModelRule::toDescription() const {
  return {{"type", getTypeName().toStdString()}, {"model", getModelName().toStdString()},
          {"app", getApp().toStdString()},            {"topic", topic.toStdString()},
          {"lang", language.toStdString()},      {"line", std::to_string(line)}};
}

QString ModelRule::getGrammarName() const {
  // A rule with id 42 is named "r42"; only a dynamic concept uses its concept name.
  return type == RuleType::DynamicConcept ? conceptName : "r" + QString::number(id);
}

QString ModelRule::getGrammar() const {
  const bool exported = model == ModelKind::Standard || model == ModelKind::SuperTrigger ||
                        model == ModelKind::Interruption;
  // An unused concept returns "" even though its grammar line is stored, so concepts nobody refers
  // to stay out of the exported grammar.
  if (!exported || (type == RuleType::Concept && !used)) return QString();
  return xGrammarText();
}

void ModelRule::addActivationListener(ActivationListener* listener) {
  // The first listener goes into its own field and later ones into the rare list; hasListener, not
  // a null check, tells which slot is taken, so a null first listener still occupies it.
  if (hasListener)
    xRare().laterListeners.append(listener);
  else
    firstListener = listener;
  hasListener = true;
  // Only the listener just added is told, and only when the rule is already on; an inactive rule
  // tells nobody until it comes on.
  if (listener && active) listener->onActivationChanged(true, getActivationLabel(), id);
}

void ModelRule::unload() {
  setActive(false);
  loaded = false;
}

bool ModelRule::nextOutput(QList<OutputCommand>& items) {
  // The topic item is appended before the answer runs, so it is there whatever the answer yields.
  items.append(OutputCommand(ItemType::TopicName, topic));
  return output.next(items, true);
}

namespace {
// Collection ends at the first failed or empty path; paths after an empty one are not collected.
void collectPaths(NfaInstantiator& instantiator, QList<QList<DlgElement*>>& paths) {
  for (;;) {
    QList<DlgElement*> path;
    if (!instantiator.nextPathElements(path) || path.isEmpty()) return;
    paths.append(path);
  }
}
}  // namespace

void ModelRule::getOutputPaths(QList<QList<DlgElement*>>& paths) { collectPaths(output, paths); }

void ModelRule::getInputPaths(QList<QList<DlgElement*>>& paths) {
  if (!input) return;
  // A fresh instantiator per call walks the input from its start each time, whereas getOutputPaths
  // advances the member instantiator of the answer.
  NfaInstantiator instantiator(input);
  collectPaths(instantiator, paths);
}

void ModelRule::forEachSentence(int count, const std::function<void(const QString&)>& take) const {
  QByteArray bytes;
  // No line prefix is used and the callback converts the whole buffer then empties it, so each
  // sentence reaches `take` alone and the buffer never grows past one sentence.
  const bool listed = appendSentences(
      count, QByteArray(), bytes,
      [&](int) {
        take(QString::fromUtf8(bytes));
        bytes.resize(0);
      },
      std::make_shared<DfaStatePool>());
  if (!listed) {
    // appendSentences itself logs nothing on failure, so the single-rule path reports here.
    KU_LOG_ERROR(ruleLog) << getSkippedMessage();
  }
}

QString ModelRule::getSkippedMessage() const {
  const QString budget = DfaBuilder::describeOverBudget(DfaBuilder::getDefaultBudget());
  DfaExpansion expansion;
  // The concept explanation wins when one of the named concepts has no automaton; otherwise the
  // rule's own automaton is blamed.
  if (const DlgConcept* concept = expansion.findConceptWithoutAutomaton(xNamedConcepts()))
    return "Skipping the sentences of " + toString() + ": the concept " + concept->getText() +
           " it uses has no automaton: its definition " + budget;
  return "Skipping the sentences of " + toString() + ": its automaton " + budget;
}

std::vector<const DlgConcept*> ModelRule::xNamedConcepts() const {
  std::vector<const DlgConcept*> named;
  if (!input) return named;
  QList<NfaNode*> nodes;
  input->getNodes(nodes);
  for (const NfaNode* node : nodes) {
    const DlgElement* element = node->getElement();
    // The static_cast relies on isConcept being true only for DlgConcept elements.
    if (element && element->isConcept()) named.push_back(static_cast<const DlgConcept*>(element));
  }
  return named;
}

bool ModelRule::appendSentences(int count, const QByteArray& lineStart, QByteArray& bytes,
                                const std::function<void(int)>& lineEnd,
                                const std::shared_ptr<DfaStatePool>& pool) const {
  // Repeat rules and rules without an input pattern succeed with nothing written, so callers never
  // report them as skipped.
  if (repeat || !input) return true;
  // A concept left without automaton takes every path through it: the rule is reported, not
  // listed short.
  if (pool->getExpansion().findConceptWithoutAutomaton(xNamedConcepts())) return false;
  DfaBuilder& builder = pool->getBuilder();
  const OwnedDfa automaton(builder.build(input->getStart()), builder);
  // Checked right after building, before the expansion count, which would otherwise walk an
  // automaton already over budget.
  if (builder.isOverBudget()) return false;
  // The listing walks the automaton with its concepts spelt out: that too may have no more states
  // than the budget allows one automaton.
  if (pool->getExpansion().countStates(automaton.get()) > builder.getStateBudget()) return false;
  DfaInstantiator instantiator(automaton.get(), true, pool);
  qint64 added = 0;  // past 2^31 when there is no limit
  // A count of 0 or below makes the bound unreachable, so the loop ends only when the instantiator
  // runs out.
  while (count <= 0 || added < count) {
    // Two offsets are kept: `line` before the prefix so an empty sentence can be rolled back with
    // its prefix, `sentence` after it for lineEnd. With 10 bytes already written and a 2-byte
    // prefix, line = 10 and sentence = 12; a wordless path cuts the buffer back to 10.
    const int line = bytes.size();
    bytes += lineStart;
    const int sentence = bytes.size();
    const bool more = instantiator.appendNextSentence(bytes);
    if (!more || bytes.size() == sentence) {
      bytes.resize(line);  // the end, or a path without words, such as an event alone
      // A wordless path is skipped without counting toward `count`, so the listing keeps going
      // until `count` real sentences or the end.
      if (more) continue;
      break;
    }
    lineEnd(sentence);
    ++added;
  }
  return true;
}

void ModelRule::generateSentences(QStringList& sentences, int count) const {
  forEachSentence(count, [&sentences](const QString& sentence) { sentences.append(sentence); });
}

void ModelRule::collectSentences(std::vector<std::string>& sentences) const {
  forEachSentence(-1, [&sentences](const QString& sentence) { sentences.push_back(sentence.toStdString()); });
}

void ModelRule::setEventsRaised(bool raised) {
  // One timestamp is taken for all events, so every event of the rule carries the same raise time.
  const QTime now = QTime::currentTime();
  for (DlgElement* event : xRareOrEmpty().events) event->setRaised(raised, now);
}

bool ModelRule::hasSubRules() const { return !subRules.isEmpty(); }
int ModelRule::getParentId() const { return parentId; }
ModelKind ModelRule::getModel() const { return model; }
void ModelRule::setModel(ModelKind kind) { model = kind; }
// Focus adds one without changing the stored value: a stored priority of 6 reads as 7 while the
// topic has the focus.
int ModelRule::getPriority() const { return focused ? priority + 1 : priority; }
void ModelRule::setFocus(bool on) { focused = on; }

QStringList ModelRule::getLexicon() const {
  QStringList words;
  if (input) input->getLexicon(words);
  return words;
}

bool ModelRule::hasLexicon() const { return input && input->hasLexicon(); }

QString ModelRule::getConceptName() const { return conceptName; }
void ModelRule::setConceptName(const QString& name) { conceptName = name; }
void ModelRule::resetOutput() { output.reset(); }
bool ModelRule::isUsed() const { return used; }
std::string ModelRule::outputToString() const { return output.toString(); }

int ModelRule::getLevel() const { return level; }

void ModelRule::addSubRule(ModelRule* rule) {
  subRules.append(rule);
  // Setting the parent also changes the sub-rule's activation label, which includes the parent id.
  rule->parentId = id;
}

QList<ModelRule*> ModelRule::getSubRules() const { return subRules; }
ModelRule* ModelRule::getSubRule(int i) const { return subRules.at(i); }

void ModelRule::setSubRulesActive(bool on) {
  for (ModelRule* rule : subRules) rule->setActive(on);
}

void ModelRule::setNfa(NFA* automaton) {
  // The previous input NFA is destroyed before the new pointer is taken, so only one is owned at a
  // time.
  deleteNfa();
  input = automaton;
}

NFA* ModelRule::getNfa() const { return input; }

void ModelRule::deleteNfa() {
  if (!input) return;
  // NfaDeleter destroys the automaton together with its nodes.
  NfaDeleter()(input);
  input = nullptr;
}

void ModelRule::setOutputNfa(NFA* automaton) { output.setNfa(automaton); }
NFA* ModelRule::getOutputNfa() const { return output.getNfa(); }

void ModelRule::setGrammar(const QString& pattern) {
  if (pattern.isEmpty()) {
    grammar.reset();
    return;
  }
  // Only sub-rules are wrapped in wildcards on both sides. For a sub-rule with id 7 and pattern
  // "hello" the text is "<r7>:<...>hello<...>;\n"; any other type gives "<r7>:hello;\n".
  const QLatin1String wildcard(type == RuleType::SubRule ? "<...>" : "");
  QString text = QLatin1String("<") % getGrammarName() % QLatin1String(">:") % wildcard % pattern % wildcard %
                 QLatin1String(";\n");
  const QString optionalWildcard = QStringLiteral("[<...>]");
  // An optional wildcard "[<...>]" becomes a plain " <...>".
  if (text.contains(optionalWildcard)) text.replace(optionalWildcard, QStringLiteral(" <...>"));
  // For character-based languages every space is removed, including the one just inserted before a
  // wildcard.
  if (Tokenizer::isCharacterLanguage(language))
    text.remove(' ');
  xStoreGrammar(text);
}

void ModelRule::setDynamicConcept(const QString& name) {
  setConceptName(name);
  xStoreGrammar(QLatin1String("!slot<") % getGrammarName() % QLatin1String(">;\n"));
}

void ModelRule::xStoreGrammar(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  const int size = bytes.size();
  if (size == 0) {
    grammar.reset();
    return;
  }
  // Layout is an int count followed by the UTF-8 bytes, without terminator: "ab" takes sizeof(int)
  // + 2 bytes. memcpy is used because a char block gives no alignment guarantee for the int.
  grammar.reset(new char[sizeof(size) + size]);
  std::memcpy(grammar.get(), &size, sizeof(size));
  std::memcpy(grammar.get() + sizeof(size), bytes.constData(), size);
}

QString ModelRule::xGrammarText() const {
  if (!grammar) return QString();
  int size = 0;
  std::memcpy(&size, grammar.get(), sizeof(size));
  // The stored count bounds the read, so no terminator is needed.
  return QString::fromUtf8(grammar.get() + sizeof(size), size);
}

void ModelRule::markUsed() { used = true; }
void ModelRule::unmarkUsed() { used = false; }
void ModelRule::setRepeat() { repeat = true; }

void ModelRule::addDfaNode(DfaNode* node) {
  xRare().dfaNodes.append(node);
  // Null nodes are kept in the list but never told, here or in setActive.
  if (node && active) node->updateActive(true);
}

const QList<DfaNode*>& ModelRule::getDfaNodes() const { return xRareOrEmpty().dfaNodes; }

void ModelRule::clearDfaNodes() {
  if (rare) rare->dfaNodes.clear();
}

void ModelRule::releaseDfaNodes(const QList<DfaNode*>& nodes) {
  // The set makes each membership test constant time; remove_if keeps the remaining nodes in
  // registration order.
  const QSet<DfaNode*> released(nodes.begin(), nodes.end());
  // Without rare fields no node was ever registered, so there is nothing to release.
  if (!rare) return;
  QList<DfaNode*>& registered = rare->dfaNodes;
  registered.erase(std::remove_if(registered.begin(), registered.end(),
                                  [&released](DfaNode* node) { return released.contains(node); }),
                   registered.end());
}

void ModelRule::addEvent(DlgElement* event) {
  xRare().events.append(event);
  // Subscribes with the rule's topic, matching what setActive does for events registered earlier.
  if (active) event->subscribe(true, topic);
}

void ModelRule::addReferencedConcepts(const QList<ModelRule*>& concepts) {
  if (concepts.isEmpty()) return;
  // Each concept is held once: a definition that names the level below several times, level
  // after level, would otherwise hold its concepts a number of times growing exponentially.
  QList<ModelRule*>& held = xRare().referencedConcepts;
  // The set is rebuilt from the held list on each call, so a concept appearing twice within one
  // call or across calls is appended only once.
  QSet<const ModelRule*> known(held.begin(), held.end());
  for (ModelRule* concept : concepts) {
    if (!known.contains(concept)) {
      known.insert(concept);
      held.append(concept);
    }
  }
}

QList<ModelRule*> ModelRule::getReferencedConcepts() const { return xRareOrEmpty().referencedConcepts; }

void ModelRule::clearReferencedConcepts() {
  if (rare) rare->referencedConcepts.clear();
}
void ModelRule::setPriority(int value) { priority = value; }
void ModelRule::notifyDeactivated() { xNotify(false); }
void ModelRule::notifyActivated() { xNotify(true); }

void ModelRule::xNotify(bool on) {
  if (!hasListener) return;
  // The label is computed once per notification and given to every listener in the order they were
  // added.
  const QString label = getActivationLabel();
  if (firstListener) firstListener->onActivationChanged(on, label, id);
  for (ActivationListener* listener : xRareOrEmpty().laterListeners) {
    if (listener) listener->onActivationChanged(on, label, id);
  }
}

QList<ActivationListener*> ModelRule::xListeners() const {
  if (!hasListener) return {};
  // The first slot is included even when it holds null.
  QList<ActivationListener*> all{firstListener};
  all += xRareOrEmpty().laterListeners;
  return all;
}

void ModelRule::xSetListeners(const QList<ActivationListener*>& all) {
  // An empty list clears the listeners; the first entry returns to its own slot and the rest to
  // the rare list.
  hasListener = !all.isEmpty();
  firstListener = hasListener ? all.first() : nullptr;
  // The rare fields are made only when a second listener needs them or already exist; otherwise
  // there is nothing to clear.
  if (rare || all.size() > 1) xRare().laterListeners = all.mid(1);
}

QString ModelRule::getActivationLabel() const { return RuleTree::subRuleKey(topic, parentId); }

QString ModelRule::getTypeName() const {
  switch (type) {
    case RuleType::SuperTrigger: return "su";
    case RuleType::Trigger: return "u";
    case RuleType::Private: return "u^private";
    // Sub-rules and case rules append their level: a level-2 sub-rule prints "u2", a level-3 case
    // "c3".
    case RuleType::SubRule: return "u" + QString::number(level);
    case RuleType::Proposal: return "proposal";
    case RuleType::Concept: return "concept " + conceptName;
    case RuleType::DynamicConcept: return "dynamic " + conceptName;
    case RuleType::Skin: return "s";
    case RuleType::Description: return "description";
    case RuleType::Case: return "c" + QString::number(level);
    case RuleType::Functor: return "def";
    default: return QString();
  }
}

QString ModelRule::getModelName() const {
  static const char* const names[] = {"garbage",  "fallback",    "recover", "tools",
                                      "standard", "skin",        "call",    "supertrigger",
                                      "preprocess", "postprocess", "",      "preprocessreplace",
                                      "learning", "interruption"};
  const int known = int(sizeof(names) / sizeof(names[0]));
  const int code = toCode(model);
  // The model's code indexes the table, e.g. code 4 gives "standard"; codes outside the table give
  // "".
  return code >= 0 && code < known ? QString(names[code]) : QString();
}

void ModelRule::computePriority() {
  const int t = type == RuleType::SuperTrigger || type == RuleType::Trigger ? 1 : 0;
  // Deeper rules rank higher and triggers rank two below other types at the same level: a level-3
  // sub-rule gets 2 x (3 + 2) + 2 = 12, a level-0 trigger gets 4.
  priority = 2 * (level + 2 - t) + 2;
}

ModelRule* ModelRule::createFake(int id) {
  ModelRule* rule = new ModelRule(id, "fake", "fake", -1, -1, RuleType::Trigger, 0, ModelKind::Standard);
  // Activated through setActive, but with no events, listeners or nodes registered yet, only the
  // flag and the priority change.
  rule->setActive(true);
  return rule;
}

void ModelRule::setPassiveTriggerRules(bool on) { passiveTriggerRules = on; }
bool ModelRule::isPassiveTriggerRules() { return passiveTriggerRules; }

}  // namespace Dialog
}  // namespace RZ
