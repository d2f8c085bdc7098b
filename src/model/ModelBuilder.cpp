// The builder follows the order of calls that the instruction handlers produce: a topic, then per
// rule its input pattern, "ANSWER" and the answer, each as one outer group of the current NFA
// builder. Function parameters push a builder pair of their own, so the words inside parentheses
// become argument automata and never reach the rule's automaton or its grammar text. Concept
// references find the rule that defines the concept and mark it used; a concept definition that
// would reach itself through the concepts it names is refused alone (an error line naming it, the
// script and the line): the concept keeps its earlier definition and the rest of the script loads.
#include "model/ModelBuilder.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaBuilder.h"
#include "core/automata/NfaNode.h"
#include "core/automata/OwnedNfa.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgEnumerate.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgFunctor.h"
#include "core/elements/DlgPriority.h"
#include "core/elements/DlgProperty.h"
#include "core/elements/DlgIn.h"
#include "core/elements/DlgWord.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/RuleTree.h"
#include "platform/Log.h"
#include "value/RZError.h"

#include <unordered_set>

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle builderLog = ku::log::addCategory("Dialog.ModelBuilder");

/// Frees what the builder holds and leaves it not building.
void discard(NfaBuilder& builder) {
  // A builder that is not building holds no automaton, so there is nothing to free and it is left
  // as it is.
  if (!builder.isBuilding()) return;
  // init(0) restarts the builder so that getResult hands back what it held; the OwnedNfa frees
  // that automaton when it leaves scope, so no later rule end can pick it up.
  builder.init(0);
  OwnedNfa rest(builder.getResult());
}
}  // namespace

// No managers and empty builder stacks: the methods that use ruleManager, elementManager or
// nfaBuilder need these fields read from a model file first. The model kind stays Garbage until
// then.
ModelBuilder::ModelBuilder()
    : modelKind(ModelKind::Garbage),
      store(false),
      repeat(false),
      wholeWords(false),
      inputSide(false),
      replacedDefinition(-1),
      conceptRefused(false),
      referencesKnown(true) {}

// The kind starts as Standard, the same kind that setTopic restores.
ModelBuilder::ModelBuilder(const boost::shared_ptr<DlgElementManager>& elementManager,
                           const boost::shared_ptr<RuleManager>& ruleManager,
                           const boost::shared_ptr<NfaBuilder>& nfaBuilder,
                           const boost::shared_ptr<DfaBuilder>& dfaBuilder)
    : modelKind(ModelKind::Standard),
      store(false),
      repeat(false),
      wholeWords(false),
      elementManager(elementManager),
      ruleManager(ruleManager),
      nfaBuilder(nfaBuilder),
      dfaBuilder(dfaBuilder),
      inputSide(true),
      replacedDefinition(-1),
      conceptRefused(false),
      referencesKnown(true) {
  // The rule-level pair sits at the bottom of both stacks. endParameter refuses to pop when only
  // that pair is left, so the stacks always have a top to return to.
  nfaBuilderStack.push(nfaBuilder);
  dfaBuilderStack.push(dfaBuilder);
}

ModelBuilder::~ModelBuilder() = default;
ModelBuilder::ModelBuilder(const ModelBuilder& other) = default;
ModelBuilder& ModelBuilder::operator=(const ModelBuilder& other) = default;

QString ModelBuilder::getTopic() const { return topic; }
QString ModelBuilder::language() const { return languageCode; }
boost::shared_ptr<DlgElementManager> ModelBuilder::getElementManager() const { return elementManager; }
boost::shared_ptr<RuleManager> ModelBuilder::getRuleManager() const { return ruleManager; }
bool ModelBuilder::takesWordsWhole() const { return wholeWords; }
bool ModelBuilder::isInputSide() const { return inputSide; }
QSet<QString> ModelBuilder::getBrokenTopics() const { return brokenTopics; }
int ModelBuilder::getFunctionDepth() const { return functionStack.size(); }

// The store and repeat marks, the function stack, the parameter builders, the grammar and the
// refusal flag are cleared. The topic, language, model kind, broken topics, referredTo and
// refusedConcepts stay as they were.
void ModelBuilder::reset() {
  store = false;
  repeat = false;
  functionStack.clear();
  // Pops and frees each parameter builder and pops the DFA stack in step, so both stacks keep the
  // same height. For example, two open parameters give a height of 3, which drops to 1.
  while (nfaBuilderStack.size() > 1) {
    discard(*nfaBuilderStack.pop());
    dfaBuilderStack.pop();
  }
  // The stacks are empty only in a builder made by the default constructor; then there is no
  // rule-level pair to restore.
  if (!nfaBuilderStack.isEmpty()) {
    nfaBuilder = nfaBuilderStack.top();
    dfaBuilder = dfaBuilderStack.top();
    discard(*nfaBuilder);
  }
  wholeWords = false;
  inputSide = true;
  conceptRefused = false;
  grammar.clear();
}

// Topics and rules.

void ModelBuilder::setSource(const QString& path) { source = path; }

void ModelBuilder::setTopic(const QString& name) {
  topic = name;
  modelKind = ModelKind::Standard;
}

// The rule tree is opened under the topic name held at this point, so setTopic must come first.
void ModelBuilder::setLanguage(const QString& code) {
  languageCode = code;
  ruleManager->newTopic(languageCode, topic);
}

void ModelBuilder::setModelKind(ModelKind kind) { modelKind = kind; }

// endRule acts on ruleManager's last rule, so it is called before the new rule is created.
ModelRule* ModelBuilder::newRule(int column, int line, RuleType type, int level) {
  endRule();
  ModelKind kind = modelKind;
  // A Skin, Case, SuperTriggerModel or Learning rule has a kind of its own (Case maps to Call).
  // Every other type takes the kind set by setTopic or setModelKind.
  if (type == RuleType::Skin)
    kind = ModelKind::Skin;
  else if (type == RuleType::Case)
    kind = ModelKind::Call;
  else if (type == RuleType::SuperTriggerModel)
    kind = ModelKind::SuperTrigger;
  else if (type == RuleType::Learning)
    kind = ModelKind::Learning;
  ModelRule* rule = ruleManager->createRule(column, line, type, level, kind);
  // Cleared so that the new rule's grammar line starts without the previous rule's text.
  grammar.clear();
  beginRuleNfa(rule);
  // A concept rule starts with its name, taken whole; startAnswer turns tokenizing back on for the
  // body.
  if (type == RuleType::Concept) wholeWords = true;
  // These three types start on the output side, so a concept they refer to is not marked used in
  // xGetConceptRule.
  inputSide = type != RuleType::Proposal && type != RuleType::Description && type != RuleType::Functor;
  return rule;
}

void ModelBuilder::startAnswer() {
  inputSide = false;
  ModelRule* rule = ruleManager->getLastRule();
  if (!rule) return;
  // The pattern goes to the rule, then a fresh automaton under the same rule id receives the
  // answer.
  finishInputNfa(rule);
  beginRuleNfa(rule);
  // For a concept, the answer is its body, which is matched against input. The grammar is cleared
  // so that endRule stores the body's text alone. For any other rule, only the pattern's text
  // becomes the grammar.
  if (rule->getType() == RuleType::Concept) {
    inputSide = true;
    wholeWords = false;
    bindConceptName(rule);
    grammar.clear();
  } else {
    rule->setGrammar(grammar.getBNF());
  }
}

void ModelBuilder::endRule() {
  ModelRule* rule = ruleManager->getLastRule();
  if (!rule) return;
  if (rule->getType() == RuleType::Concept) {
    // The concept's body has been in the builder since startAnswer; binding it also sets the
    // concept's automaton or refuses it.
    bindConceptBody(rule);
    rule->setGrammar(grammar.getBNF());
  } else {
    finishOutputNfa(rule);
    // finishOutputNfa must run first, because the functor's body is the output automaton it has
    // just handed to the rule.
    if (rule->getType() == RuleType::Functor) bindFunctorBody(rule);
  }
}

void ModelBuilder::addPronunciation(const QString& word, const QString& pronunciation) {
  ruleManager->getCurrentTree()->addPronunciation(word, pronunciation);
}

void ModelBuilder::beginRuleNfa(ModelRule* rule) {
  nfaBuilder->init(rule->getId());
  // A pending capture mark applies to the whole pattern through this outer group.
  nfaBuilder->openGroup(takeStore());
}

void ModelBuilder::finishInputNfa(ModelRule* rule) {
  // After reset the builder is not building, so a rule that ends after a failed load gets no
  // automaton.
  if (!nfaBuilder->isBuilding()) return;
  nfaBuilder->closeSequence();
  rule->setNfa(nfaBuilder->getResult());
}

void ModelBuilder::finishOutputNfa(ModelRule* rule) {
  if (!nfaBuilder->isBuilding()) return;
  nfaBuilder->closeSequence();
  rule->setOutputNfa(nfaBuilder->getResult());
}

void ModelBuilder::bindConceptName(ModelRule* rule) {
  const NFA* pattern = rule->getNfa();
  // The first element of the concept's pattern is its name. An empty pattern, or one whose start
  // has no element, throws.
  const DlgElement* name = pattern && pattern->getStart() ? pattern->getStart()->getElement() : nullptr;
  if (!name)
    throw RZError("bindConceptName", "RZDialog", "A concept definition has no concept name");
  rule->setConceptName(name->getText());
  DlgConcept* concept = elementManager->defineConcept(name->getText(), languageCode);
  // The earlier rule id (negative when there is none) is kept so that a refused body can give the
  // concept back its previous definition.
  replacedDefinition = concept->getRuleId();
  conceptRefused = false;
  // A new definition lifts an earlier refusal; bindConceptBody records the refusal again if this
  // definition is refused too.
  refusedConcepts.erase(concept);
  // The concept points at this rule while the body is read, so a reference to the concept in its
  // own body reaches xRefuseConceptLoop with from equal to target and is refused at once.
  concept->setRuleId(rule->getId());
}

void ModelBuilder::bindConceptBody(ModelRule* rule) {
  if (!nfaBuilder->isBuilding() || rule->getType() != RuleType::Concept) return;
  nfaBuilder->closeSequence();
  NFA* body = nfaBuilder->getResult();
  DlgConcept* concept = elementManager->getConcept(rule->getConceptName(), languageCode);
  // The refused body is freed, the rule gets no automaton and the concept returns to its earlier
  // rule. For example, a first definition that is refused restores -1 and puts the concept in
  // refusedConcepts, so later references throw as for an unknown concept.
  if (conceptRefused) {
    NfaDeleter()(body);
    rule->setNfa(nullptr);
    concept->setRuleId(replacedDefinition);
    if (replacedDefinition < 0) refusedConcepts.insert(concept);
    conceptRefused = false;
    return;
  }
  // A body past the DFA budget is only logged; the rule still keeps the body as its input
  // automaton.
  dfaBuilder->buildConcept(body, concept);
  if (dfaBuilder->isOverBudget()) {
    KU_LOG_ERROR(builderLog) << "The concept " << rule->getConceptName() << " at line " << rule->getLine()
                             << " of " << source << " is left without automaton: it "
                             << DfaBuilder::describeOverBudget(dfaBuilder->getStateBudget());
  }
  rule->setNfa(body);
}

void ModelBuilder::bindFunctorBody(ModelRule* rule) {
  elementManager->getFunctor(rule->getConceptName(), languageCode)->setBody(rule->getOutputNfa());
}

// Pattern elements and groups.

void ModelBuilder::addElement(const QString& text, ElementKind kind) {
  // The Priority and Exact markers ignore the text and come from the element manager as they are.
  if (kind == ElementKind::Word) {
    addWord(text);
    return;
  }
  if (kind == ElementKind::Priority) {
    pushElement(elementManager->getPriority());
    return;
  }
  if (kind == ElementKind::Exact) {
    pushElement(elementManager->getExact());
    return;
  }
  // Any other kind is looked up by text and kind. pushElement ignores a null result, and an event
  // is also recorded on the last rule.
  DlgElement* element = elementManager->get(text, kind);
  ModelRule* rule = ruleManager->getLastRule();
  if (element && element->isType(ElementKind::Event) && rule) rule->addEvent(element);
  pushElement(element);
}

void ModelBuilder::addWord(const QString& text) {
  DlgElement* element = elementManager->getWord(text, languageCode);
  // The frequency is raised only when the element really is a DlgWord.
  if (DlgWord* word = dynamic_cast<DlgWord*>(element)) word->incrementFrequency();
  pushElement(element);
}

void ModelBuilder::pushElement(DlgElement* element) {
  if (!element) return;
  // Recording the concept lets xReaches skip the loop walk only for concepts that no automaton
  // refers to.
  if (element->isConcept()) referredTo.insert(static_cast<const DlgConcept*>(element));
  nfaBuilder->addElement(element, takeStore());
  grammarAddWord(element->getSurfaceForm());
}

void ModelBuilder::addTag(const QString& name) {
  // A tag adds no grammar text and leaves the store mark pending for the next element; addIn and
  // addProperty do the same.
  nfaBuilder->addElement(elementManager->getTag(name, languageCode, topic, xLastRuleId()), false);
}

void ModelBuilder::addIn(const QString& name) {
  nfaBuilder->addElement(elementManager->getIn(name, languageCode, topic, xLastRuleId()), false);
}

void ModelBuilder::addProperty(PropertyMode kind) { nfaBuilder->addElement(elementManager->getProperty(kind), false); }

void ModelBuilder::openGroup(BnfGroup kind) {
  // Both marks are spent here, so they apply to the group itself and not to the first element
  // inside it.
  const bool repeated = takeRepeat();
  const bool tagged = takeStore();
  if (repeated)
    nfaBuilder->openRepeatedGroup(tagged);
  else
    nfaBuilder->openGroup(tagged);
  grammarOpenGroup(kind, repeated);
}

void ModelBuilder::closeOr() {
  // Each close ends the builder's group and the grammar group of the matching kind, keeping the
  // NFA and the grammar nested alike.
  nfaBuilder->closeAlternative();
  grammarCloseGroup(BnfGroup::Alternatives);
}

void ModelBuilder::closeQuote() {
  nfaBuilder->closeSequence();
  grammarCloseGroup(BnfGroup::Sequence);
}

void ModelBuilder::closeOptional() {
  nfaBuilder->closeOptional();
  grammarCloseGroup(BnfGroup::Optional);
}

void ModelBuilder::setStore() { store = true; }

void ModelBuilder::setRepeat() {
  repeat = true;
  if (ModelRule* rule = ruleManager->getLastRule()) rule->setRepeat();
}

// The marks are one-shot: reading one clears it, so a mark never reaches a second element or
// group.
bool ModelBuilder::takeStore() {
  const bool taken = store;
  store = false;
  return taken;
}

bool ModelBuilder::takeRepeat() {
  const bool taken = repeat;
  repeat = false;
  return taken;
}

void ModelBuilder::grammarAddWord(const QString& text) {
  // A stack height of 1 means the rule level. Inside a parameter the height is 2 or more, so the
  // words of an argument never enter the rule's grammar line.
  if (nfaBuilderStack.size() == 1) grammar.addWord(text);
}

void ModelBuilder::grammarOpenGroup(BnfGroup kind, bool repeated) {
  if (nfaBuilderStack.size() == 1) grammar.openGroup(kind, repeated);
}

void ModelBuilder::grammarCloseGroup(BnfGroup kind) {
  if (nfaBuilderStack.size() == 1) grammar.closeGroup(kind);
}

int ModelBuilder::xLastRuleId() const {
  const ModelRule* rule = ruleManager->getLastRule();
  return rule ? rule->getId() : -1;
}

// Concepts.

DlgConcept* ModelBuilder::getConcept(const QString& name) {
  // When the concept is missing, xConceptNotFound throws before the removal. A successful look-up
  // clears the topic's broken mark.
  if (!elementManager->hasConcept(name, languageCode)) xConceptNotFound(name);
  brokenTopics.remove(topic);
  return elementManager->getConcept(name, languageCode);
}

void ModelBuilder::xConceptNotFound(const QString& name) {
  // Marked before throwing, so xGetConceptRule refuses, from then on, concepts defined in this
  // topic.
  brokenTopics.insert(topic);
  throw RZError("getConcept", "RZDialog",
                ("Cannot find concept " + name + " in language " + languageCode).toStdString());
}

ModelRule* ModelBuilder::xGetConceptRule(DlgConcept* concept) {
  if (concept->getRuleId() < 0) {
    // A concept whose only definition was refused is no more defined than an unknown one, and a
    // rule that uses it must not load as if the reference were not there.
    if (refusedConcepts.count(concept)) xConceptNotFound(concept->getText());
    // An undefined concept that was never refused is only logged; addConcept then adds nothing to
    // the pattern.
    KU_LOG_AT(ku::log::Level::Error, builderLog, "RZ::Dialog::ModelBuilder::xGetConceptRule")
        << "the concept " << concept->getText() << " in " << languageCode << " is undefined";
    return nullptr;
  }
  ModelRule* defining = ruleManager->get(concept->getRuleId());
  if (!defining) return nullptr;
  // A concept from a broken topic is refused even though its rule exists.
  if (brokenTopics.contains(defining->getTopic()))
    throw RZError("getConceptRule", "RZDialog",
                  ("Cannot use concept " + concept->getText() + " in language " + languageCode +
                   " defined in topic " + defining->getTopic() + " which is broken")
                      .toStdString());
  ModelRule* referring = ruleManager->getLastRule();
  // Inside a concept definition, references accumulate transitively. If B refers to C, B's list is
  // [C], so A referring to B gets [C, B].
  if (referring && referring->getType() == RuleType::Concept) {
    // A refused definition records no references; its body is freed when the rule ends.
    if (xRefuseConceptLoop(concept, referring)) return defining;
    QList<ModelRule*> referenced = defining->getReferencedConcepts();
    referenced.append(defining);
    referring->addReferencedConcepts(referenced);
    return defining;
  }
  const bool counts = defining->hasLexicon() || defining->getType() == RuleType::DynamicConcept;
  // Only input-side references outside the Recover kind mark the definition and everything it
  // refers to as used, and only for rules with a lexicon or dynamic concepts.
  if (inputSide && modelKind != ModelKind::Recover && counts) {
    defining->markUsed();
    for (ModelRule* rule : defining->getReferencedConcepts()) rule->markUsed();
  }
  return defining;
}

bool ModelBuilder::xRefuseConceptLoop(DlgConcept* concept, ModelRule* definingRule) {
  // Once the definition is refused, further references answer true without logging again.
  if (conceptRefused) return true;
  const QString name = definingRule->getConceptName();
  // Without a name or a concept of that name, there is no loop to find.
  if (name.isEmpty() || !elementManager->hasConcept(name, languageCode)) return false;
  const DlgConcept* defined = elementManager->getConcept(name, languageCode);
  if (!xReaches(concept, defined)) return false;
  KU_LOG_AT(ku::log::Level::Error, builderLog, "RZ::Dialog::ModelBuilder::xRefuseConceptLoop")
      << "Concept " << name << " in language " << languageCode << " refers to itself through concept "
      << concept->getText() << ": its definition at line " << definingRule->getLine() << " of " << source
      << " is refused";
  conceptRefused = true;
  return true;
}

bool ModelBuilder::xReaches(DlgConcept* from, const DlgConcept* target) const {
  if (from == target) return true;
  // When referredTo is complete, a target that no automaton refers to cannot be reached from
  // another concept. After a model file is read the walk always runs.
  if (referencesKnown && referredTo.count(target) == 0) return false;
  // Walks the concepts that the current definitions reach from `from`.
  QList<DlgConcept*> pending{from};
  // The seen set keeps the walk finite even when the definitions already loaded form a cycle.
  std::unordered_set<const DlgConcept*> seen{from};
  while (!pending.isEmpty()) {
    DlgConcept* current = pending.takeLast();
    if (current == target) return true;
    QList<NfaNode*> nodes;
    // A concept without an automaton leads nowhere.
    if (current->getNfa()) current->getNfa()->getNodes(nodes);
    for (const NfaNode* node : nodes) {
      DlgConcept* next = dynamic_cast<DlgConcept*>(node->getElement());
      if (next && seen.insert(next).second) pending.append(next);
    }
  }
  return false;
}

void ModelBuilder::addConcept(const QString& name) {
  // Either call may throw; a null rule means the concept is undefined, and nothing is added.
  DlgConcept* concept = getConcept(name);
  ModelRule* defining = xGetConceptRule(concept);
  if (!defining) return;
  if (concept->isType(ElementKind::Dynamic) && inputSide)
    ruleManager->getCurrentTree()->addDynamicConceptRule(ruleManager->getLastRule(), name);
  nfaBuilder->addElement(concept, takeStore());
  referredTo.insert(concept);  // from now on a redefinition of it is walked for loops
  // The grammar names the defining rule in angle brackets rather than listing the concept's words.
  grammarAddWord("<" + defining->getGrammarName() + ">");
}

void ModelBuilder::addDynamicConcept(int column, int line, const QString& name) {
  DlgConcept* concept = elementManager->getDynamicConcept(name, languageCode);
  ModelRule* rule = newRule(column, line, RuleType::DynamicConcept, 0);
  if (!rule) return;
  // The earlier rule defining the dynamic concept is no longer counted as used; the new rule takes
  // its place.
  if (concept->getRuleId() >= 0) {
    if (ModelRule* older = ruleManager->get(concept->getRuleId())) older->unmarkUsed();
  }
  rule->setDynamicConcept(concept->getText());
  concept->setRuleId(rule->getId());
  // The pattern is the concept alone and is handed to the rule at once.
  pushElement(concept);
  finishInputNfa(rule);
}

// Function elements and parameters.

void ModelBuilder::xAddFunctionElement(DlgFunction* function) {
  functionStack.push(function);
  // A function element never takes the store mark.
  nfaBuilder->addElement(function, false);
}

void ModelBuilder::addFunction(const QString& text, ItemType functionId, const QString& topicName) {
  xAddFunctionElement(elementManager->createFunction(text, functionId, topicName));
}

void ModelBuilder::defineFunctor(const QString& name, const QStringList& parameters) {
  elementManager->createFunctor(name, languageCode, parameters);
}

void ModelBuilder::addFunctorCall(const QString& name) {
  xAddFunctionElement(elementManager->createFunctorCall(name, languageCode));
}

void ModelBuilder::addAffectation(const QString& topicName, const QString& domain) {
  xAddFunctionElement(elementManager->createAffectation(topicName, xLastRuleId(), domain));
}

void ModelBuilder::addCondition(ItemType code, const QString& topicName, const QString& domain) {
  xAddFunctionElement(elementManager->createCondition(code, topicName, domain));
}

void ModelBuilder::addWiki(const QString& topicName) {
  xAddFunctionElement(elementManager->createWiki(topicName, languageCode));
}

void ModelBuilder::addGoto(ItemType functionId, const QString& code, const QString& topicName) {
  xAddFunctionElement(elementManager->createGoto(functionId, code, topicName));
}

DlgFunction* ModelBuilder::xTopFunction(const char* method) const {
  if (functionStack.isEmpty())
    throw RZError(method, "RZDialog", "An argument was given outside of any function call");
  return functionStack.top();
}

void ModelBuilder::xGiveArgument(DlgFunction* function, NFA* argument, DfaBuilder& builder) {
  // The item is built first: the function may keep a one-word argument as its word alone.
  if (function->isType(ElementKind::Enumerate))
    static_cast<DlgEnumerate*>(function)->addItem(builder.build(argument->getStart()));
  // The argument automaton goes to the function after the enumeration item built from its start.
  function->addArgument(argument);
}

void ModelBuilder::addArgument(const QString& text) {
  DlgFunction* function = xTopFunction("addArgument");
  DlgElement* word = elementManager->getWord(text, languageCode);
  // Other functions take the word element itself; an enumeration needs an automaton even for one
  // word.
  if (!function->isType(ElementKind::Enumerate)) {
    function->addArgument(word);
    return;
  }
  // Local builders stay off the stacks, so the rule's automaton and grammar are untouched.
  NfaBuilder local;
  local.init(0);
  local.addElement(word, false);
  DfaBuilder localDfa(ruleManager);
  xGiveArgument(function, local.getResult(), localDfa);
}

void ModelBuilder::beginParameter() {
  wholeWords = true;
  // A fresh pair on top makes the grammar helpers see a height above 1, so the parameter's words
  // stay out of the grammar line.
  nfaBuilder.reset(new NfaBuilder());
  dfaBuilder.reset(new DfaBuilder(ruleManager));
  nfaBuilderStack.push(nfaBuilder);
  dfaBuilderStack.push(dfaBuilder);
  nfaBuilder->init(0);
  // Matches the closeSequence in endParameter.
  nfaBuilder->openGroup(takeStore());
}

void ModelBuilder::endParameter() {
  // Popping the rule-level pair would leave no builder for the rule.
  if (nfaBuilderStack.size() <= 1)
    throw RZError("endParameter", "RZDialog", "A parameter was closed but none is open");
  DlgFunction* function = xTopFunction("endParameter");
  nfaBuilder->closeSequence();
  xGiveArgument(function, nfaBuilder->getResult(), *dfaBuilder);
  nfaBuilderStack.pop();
  dfaBuilderStack.pop();
  // The enclosing builder pair, the rule level or an outer parameter, becomes current again.
  nfaBuilder = nfaBuilderStack.top();
  dfaBuilder = dfaBuilderStack.top();
  wholeWords = false;
}

// The last parameter ends here, and the function leaves the stack so that later arguments go to
// the enclosing function.
void ModelBuilder::closeParameters() {
  endParameter();
  functionStack.pop();
}

}  // namespace Dialog
}  // namespace RZ
