// The dialog model's public operations: the loading, sentence-file and clearing work lives in
// DialogModelPrivate; everything else is one call on the part that answers it.
#include "model/DialogModel.h"

#include "core/automata/DfaBuilder.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgEvent.h"
#include "core/elements/DlgTag.h"
#include "core/elements/Tokenizer.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/Scope.h"
#include "matching/ApproximateMatcher.h"
#include "matching/FastMatcher.h"
#include "model/DialogModelPrivate.h"
#include "model/ModelBuilder.h"

#include <QTime>
#include <utility>

namespace RZ {
namespace Dialog {

// Builds a fresh private part from the three run-time handles, so d is set before any method runs.
DialogModel::DialogModel(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                         const ku::AnyObject& userInfo)
    : d(std::make_unique<DialogModelPrivate>(dataManager, knowledge, userInfo)) {}

// Takes the given part over by move, so this model alone owns and frees it.
DialogModel::DialogModel(std::unique_ptr<DialogModelPrivate> part) : d(std::move(part)) {}

// Copy-constructs a new private part from the other's rather than sharing its d pointer, so each
// model frees only its own part; what the two still share is whatever that part's copy carries
// over.
DialogModel::DialogModel(const DialogModel& other) : d(std::make_unique<DialogModelPrivate>(*other.d)) {}

DialogModel& DialogModel::operator=(const DialogModel& other) {
  // The new part is built before d is replaced, so a copy that throws leaves this model unchanged
  // and the old part is freed only on success; the self-check avoids a needless copy.
  if (this != &other) d = std::make_unique<DialogModelPrivate>(*other.d);
  return *this;
}

// Defaulted here rather than in the header because destroying the unique_ptr needs
// DialogModelPrivate to be a complete type, which DialogModelPrivate.h makes it here.
DialogModel::~DialogModel() = default;

boost::shared_ptr<RuleTree> DialogModel::loadTopic(const QList<Instruction>& instructions) {
  return d->loadTopic(instructions);
}

boost::shared_ptr<RuleTree> DialogModel::loadTopic(QList<Instruction>&& instructions) {
  // The rvalue list is moved on, so the private part works on the caller's own list and can free
  // each instruction as it runs.
  return d->loadTopic(std::move(instructions));
}

qint64 DialogModel::generateSentences(const QString& path, boost::shared_ptr<RuleTree> tree, int limit) {
  return d->generateSentences(path, tree, limit);
}

qint64 DialogModel::generateSentences(QFileDevice& file, const QString& path, const boost::shared_ptr<RuleTree>& tree,
                                      int limit, QList<const ModelRule*>& skipped) {
  // skipped is passed by reference, so the private part appends straight to the caller's list.
  return d->generateSentences(file, path, tree, limit, skipped);
}

QList<boost::shared_ptr<RuleTree>> DialogModel::getTopics(const QString& language) const {
  return d->ruleManager->getTrees(language);
}

void DialogModel::clear() { d->clear(); }

void DialogModel::restoreRuntime(const boost::shared_ptr<DataManager>& dataManager,
                                 const ku::AnyObject& knowledge, const ku::AnyObject& userInfo) {
  d->restoreRuntime(dataManager, knowledge, userInfo);
}

bool DialogModel::isLoaded() const { return d->loaded; }
bool DialogModel::isCompiled() const { return d->compiled; }

void DialogModel::setWordMode() { d->tokenizer->setWordMode(); }
QString DialogModel::name() const { return d->name; }
boost::shared_ptr<RuleTree> DialogModel::getCurrentTree() const { return d->ruleManager->getCurrentTree(); }

boost::shared_ptr<RuleTree> DialogModel::getTree(const QString& language, const QString& topic) const {
  return d->ruleManager->getTree(language, topic);
}

Rule* DialogModel::getRule(int id) const { return d->ruleManager->get(id); }

QList<Rule*> DialogModel::getRules() const {
  QList<Rule*> rules;
  // A QList<ModelRule*> does not convert to QList<Rule*>, so each pointer is upcast and appended
  // in turn, keeping the manager's order.
  for (ModelRule* rule : d->ruleManager->getRules()) rules.append(rule);
  return rules;
}

std::vector<int> DialogModel::getRuleIds() const {
  std::vector<int> ids;
  // Same walk as getRules, so the ids come in the same order as the rules that method answers.
  for (ModelRule* rule : d->ruleManager->getRules()) ids.push_back(rule->getId());
  return ids;
}

Rule* DialogModel::getConceptRule(const QString& conceptName, const QString& language) const {
  // Checked first so that getConcept is only asked for a concept that exists.
  if (!d->elementManager->hasConcept(conceptName, language)) return nullptr;
  const int id = d->elementManager->getConcept(conceptName, language)->getRuleId();
  // A negative rule id marks a concept with no defining rule: for -1 the answer is null at once,
  // and the rule manager is never asked for an id out of its range.
  return id < 0 ? nullptr : d->ruleManager->get(id);
}

boost::shared_ptr<DlgElementManager> DialogModel::getElementManager() const { return d->elementManager; }

int DialogModel::getWordCount(const QString& word, const QString& language) const {
  return d->elementManager->getFrequency(word, language);
}

StatisticalSim* DialogModel::getStatisticalSim(const QString& language) const {
  // QHash::value answers an empty shared pointer for a missing language without inserting it, so
  // get() gives null and the table stays unchanged.
  return d->statisticalSims.value(language).get();
}

bool DialogModel::raiseEvent(const QString& event, const QString& value) {
  // The event is stamped with the current time of day from QTime, which carries no date.
  return d->elementManager->raiseEvent(event, value, QTime::currentTime());
}

void DialogModel::lowerEvent(const QString& event) { d->elementManager->lowerEvent(event); }

void DialogModel::setEventTimeout(const QString& event, int milliseconds) {
  // dynamic_cast answers null for anything that is not a DlgEvent, and for a null element too;
  // then no timeout is set and nothing is reported.
  if (DlgEvent* element = dynamic_cast<DlgEvent*>(d->elementManager->get(event, ElementKind::Event)))
    element->setTimeout(milliseconds);
}

void DialogModel::reset() { d->reset(); }

void DialogModel::activateTags(const QString& language, const QString& topic) {
  d->elementManager->activateTags(language, topic);
}

DlgTag* DialogModel::activateTag(const QString& tag, const QString& topic, const QString& language) {
  // The element getTag answers for the tag, language and topic is switched on in place, and that
  // same pointer is returned.
  DlgTag* element = d->elementManager->getTag(tag, language, topic, DlgElementManager::NoRule);
  element->setActive(true);
  return element;
}

DlgTag* DialogModel::deactivateTag(const QString& tag, const QString& topic, const QString& language) {
  // As activateTag, but the element is switched off.
  DlgTag* element = d->elementManager->getTag(tag, language, topic, DlgElementManager::NoRule);
  element->setActive(false);
  return element;
}

QStringList DialogModel::getScopeSentences(int count) const {
  QStringList sentences;
  // The rule manager appends to the list passed in, which starts empty here.
  d->ruleManager->getScopeSentences(sentences, count);
  return sentences;
}

bool DialogModel::updateScope(int id) { return d->ruleManager->updateScope(id); }
void DialogModel::keepScope() { d->ruleManager->keepScope(); }
void DialogModel::clearScope() { d->ruleManager->clearScope(); }

QString DialogModel::translate(const QString& language, const QString& key) {
  return d->translation.translate(language, key);
}

QString DialogModel::translateBack(const QString& language, const QString& text) {
  return d->translation.translateBack(language, text);
}

void DialogModel::setTranslation(const QString& language, const QString& key, const QString& text) {
  d->translation.setTranslation(language, key, text);
}

void DialogModel::compile() { d->compile(); }

QMap<int, QString> DialogModel::getSkippedRules() const { return d->modelBuilder->getSkippedRules(); }

boost::shared_ptr<MatchingResult> DialogModel::match(const QString& input, const QString& language, ModelKind model,
                                                     const int& mode, float threshold) {
  // mode is only forwarded: choosing the matcher by its value happens in the private part.
  return d->match(input, language, model, mode, threshold);
}

boost::shared_ptr<MatchingResult> DialogModel::matchEvent(const QString& event, ModelKind model,
                                                          const QString& language, const QString& topic) {
  return d->matchEvent(event, model, language, topic);
}

boost::shared_ptr<MatchingResult> DialogModel::matchTag(const QString& tag, const QString& topic,
                                                        const QString& language) {
  return d->matchTag(tag, topic, language);
}

boost::shared_ptr<MatchingResult> DialogModel::matchIn(const QString& marker, const QString& topic,
                                                       const QString& language) {
  return d->matchIn(marker, topic, language);
}

std::string DialogModel::display() { return d->display(); }
// Only this model's part changes, unlike the class-wide setters below, so other models keep their
// own setting.
void DialogModel::setPhoneticMatching(bool on) { d->phoneticMatching = on; }

// The costs are class-wide on ApproximateMatcher, so a change here affects the edit-distance
// matching of every model from then on.
void DialogModel::setDeletionCost(float cost) { ApproximateMatcher::setDeletionCost(cost); }
void DialogModel::setInsertionCost(float cost) { ApproximateMatcher::setInsertionCost(cost); }
void DialogModel::setSubstitutionCost(float cost) { ApproximateMatcher::setSubstitutionCost(cost); }
void DialogModel::setWildcardCost(float cost) { ApproximateMatcher::setWildcardCost(cost); }
// Likewise class-wide, on FastMatcher.
void DialogModel::setShortInputLimit(int words) { FastMatcher::setShortInputLimit(words); }
void DialogModel::setLongInputLimit(int words) { FastMatcher::setLongInputLimit(words); }
// save writes the value current at that moment into the model file, and load replaces it by the
// value the file holds.
void DialogModel::setStatisticalMatchingOnly(bool on) { DialogModelPrivate::setStatisticalMatchingOnly(on); }
// save puts the statistical models into the file only while this is on, so turning it off before
// saving leaves them out.
void DialogModel::setUseSemanticModel(bool on) { DialogModelPrivate::setUseSemanticModel(on); }
void DialogModel::setSemanticModelPath(const QString& folder, const QString& language) {
  DialogModelPrivate::setSemanticModelPath(folder, language);
}

void DialogModel::getOutput(boost::shared_ptr<MatchingResult> result, QList<OutputCommand>& output) {
  d->getOutput(result, output);
}

void DialogModel::getOutputOfRule(boost::shared_ptr<MatchingResult> result, int id, QList<OutputCommand>& output) {
  d->getOutputOfRule(result, id, output);
}

void DialogModel::setConcept(const QString& concept, const QString& language, const QStringList& values) {
  d->setConcept(concept, language, values);
}

bool DialogModel::generateDOT(const QString& name, const QString& path) { return d->generateDOT(name, path); }

bool DialogModel::generateBNF(const QString& grammarName, const QString& path,
                              QList<boost::shared_ptr<RuleTree>> trees) {
  return d->generateBNF(grammarName, path, trees);
}

bool DialogModel::generatePot(const QString& path, const QList<boost::shared_ptr<RuleTree>>& trees) {
  // Static, so it reads only the given trees and needs no model part.
  return DialogModelPrivate::generatePot(path, trees);
}

// generateMarkovSentences finds a generator for a language only after this call has made one.
void DialogModel::initMarkovGenerators() { d->initMarkovGenerators(); }

QStringList DialogModel::generateMarkovSentences(const QString& language, int length) {
  return d->generateMarkovSentences(language, length);
}

// The tokenizer's list is class-wide, so every model splits the language's texts into characters
// from then on.
void DialogModel::addCharacterLanguage(const QString& language) { Tokenizer::addCharacterLanguage(language); }
bool DialogModel::removeCharacterLanguage(const QString& language) {
  return Tokenizer::removeCharacterLanguage(language);
}
bool DialogModel::isCharacterLanguage(const QString& language) { return Tokenizer::isCharacterLanguage(language); }
void DialogModel::setPassiveTriggerRules(bool on) { ModelRule::setPassiveTriggerRules(on); }
void DialogModel::setScopeDepth(int depth) { Scope::setDepth(depth); }
// Both budget settings are class-wide on DfaBuilder; this one sets its default, used by the
// builders made afterwards.
void DialogModel::setDeterminisationBudget(std::size_t states) { DfaBuilder::setDefaultBudget(states); }
void DialogModel::setDeterminisationBudgetWay(const QString& way) { DfaBuilder::setBudgetWay(way); }

}  // namespace Dialog
}  // namespace RZ
