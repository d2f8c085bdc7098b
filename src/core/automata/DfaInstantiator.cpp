// The sentence enumeration over a DFA.
#include "core/automata/DfaInstantiator.h"

#include "core/automata/DfaInstantiatorState.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"
#include "core/elements/DlgProperty.h"

#include <ctime>

namespace RZ {
namespace Dialog {

namespace {
const int ConceptValueItem = 62;  // a concept's value with the concept's name

void seedFromClock() { DfaInstantiatorState::seed(static_cast<unsigned int>(std::time(nullptr))); }
}  // namespace

void appendItemText(QString& text, const OutputCommand& item, bool withConceptValues) {
  QString piece;
  if (item.getType() == ItemType::Text) {
    piece = item.getParameter(0);
  } else if (withConceptValues && item.getType() == ConceptValueItem) {
    piece = item.getParameter(0) + "(" + item.getParameter(1) + ")";
  } else {
    return;
  }
  if (!text.isEmpty()) text += ' ';
  text += piece;
}

QString itemsToText(const QList<OutputCommand>& items, bool withConceptValues) {
  QString text;
  for (const OutputCommand& item : items) appendItemText(text, item, withConceptValues);
  return text;
}

DfaInstantiator::DfaInstantiator() : random(false) {}

DfaInstantiator::DfaInstantiator(const DFA& automaton, bool random) : automaton(automaton), random(random) {
  seedFromClock();
  xReset();
}

DfaInstantiator::DfaInstantiator(const DfaInstantiator& other)
    : automaton(other.automaton), ruleFilter(other.ruleFilter), random(other.random) {
  seedFromClock();
  xReset();
}

DfaInstantiator& DfaInstantiator::operator=(const DfaInstantiator& other) {
  automaton = other.automaton;
  ruleFilter = other.ruleFilter;
  random = other.random;
  xReset();
  return *this;
}

DfaInstantiator::~DfaInstantiator() = default;

void DfaInstantiator::xReset() {
  path.clear();
  root.reset();
  if (!automaton.getRoot()) return;
  root.reset(new DfaInstantiatorState(automaton.getRoot(),
                                      random ? Order::Random : DlgProperty::getDefaultProperty()));
}

void DfaInstantiator::reset() { xReset(); }

void DfaInstantiator::setDfa(const DFA& other) {
  root.reset();
  automaton.destroy();
  automaton = other;
  xReset();
}

void DfaInstantiator::destroyDfa() {
  root.reset();
  path.clear();
  automaton.destroy();
}

void DfaInstantiator::setRuleFilter(const QSet<int>& rules) { ruleFilter = rules; }

std::string DfaInstantiator::display() const { return automaton.display(); }

bool DfaInstantiator::xIsAccepted(const DfaNode* node) const {
  if (!node) return false;
  for (int id : node->getTerminals()) {
    if (id >= 0 && (ruleFilter.isEmpty() || ruleFilter.contains(id))) return true;
  }
  return false;
}

DfaInstantiatorState* DfaInstantiator::xGetCurrentPath() {
  path.clear();
  DfaInstantiatorState* state = root.get();
  while (state && state->hasNext()) {
    path.push_back(state);
    state = state->getCurrentChild();
  }
  return state;
}

bool DfaInstantiator::xNextPath() {
  while (root && root->hasNext()) {
    const DfaInstantiatorState* last = xGetCurrentPath();
    const bool complete = last && !last->hasReturn() && xIsAccepted(last->getNode());
    const bool unresolved = !last || last->hasUnresolved();
    if (complete) {
      for (DfaInstantiatorState* state : path) {
        if (state->getMode() == Order::First) state->keepFirstOnly();
      }
    }
    path.back()->advance(unresolved);
    if (complete) return true;
    xDropExhausted();
  }
  path.clear();
  return false;
}

void DfaInstantiator::xDropExhausted() {
  while (path.size() > 1 && !path.back()->hasNext() &&
         !(xIsAccepted(path.back()->getNode()) && !path.back()->hasReturn())) {
    const bool unresolved = path.back()->hasUnresolved();
    path.pop_back();
    path.back()->advance(unresolved);
  }
}

bool DfaInstantiator::xNextPathRestarting() {
  if (xNextPath()) return true;
  xReset();
  return xNextPath();
}

void DfaInstantiator::xAppendItems(QList<OutputCommand>& items) const {
  for (const DfaInstantiatorState* state : path) {
    if (state->getToken().getType() != ItemType::None) items.append(state->getToken());
  }
}

bool DfaInstantiator::nextSentence(QString& text) {
  if (!xNextPath()) return false;
  QString sentence;
  for (const DfaInstantiatorState* state : path) appendItemText(sentence, state->getToken(), false);
  text = sentence;
  return true;
}

void DfaInstantiator::next(QList<OutputCommand>& items) {
  if (!root) return;
  root->restoreUnresolved();
  if (!xNextPathRestarting()) {
    items.clear();
    return;
  }
  xAppendItems(items);
  items.append(OutputCommand(ItemType::Scope, QString("scope")));
}

void DfaInstantiator::appendNext(QString& text, bool withConceptValues) {
  QList<OutputCommand> items;
  next(items);
  text += itemsToText(items, withConceptValues);
}

}  // namespace Dialog
}  // namespace RZ
