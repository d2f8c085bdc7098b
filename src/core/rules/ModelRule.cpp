// One compiled rule: activation and the automata it owns or is registered with.
#include "core/rules/ModelRule.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/DfaNode.h"
#include "core/automata/NFA.h"

namespace RZ {
namespace Dialog {

namespace {
const int ConceptRule = 6;
const int DynamicConceptRule = 7;
}  // namespace

ModelRule::ModelRule(int id, const QString& topic, const QString& language, int column, int line,
                     int type, int level, int model)
    : id(id), topic(topic), language(language), column(column), line(line), type(type),
      level(level), model(model), active(type == ConceptRule || type == DynamicConceptRule),
      input(nullptr), repeat(false) {}

ModelRule::~ModelRule() { deleteNfa(); }

int ModelRule::getId() const { return id; }

QString ModelRule::getTopic() const { return topic; }

QString ModelRule::getLanguage() const { return language; }

int ModelRule::getType() const { return type; }

bool ModelRule::isActive() const { return active; }

void ModelRule::setActive(bool on) {
  if (on == active) return;
  active = on;
  for (DfaNode* node : dfaNodes) {
    if (node) node->updateActive(on);
  }
}

void ModelRule::addDfaNode(DfaNode* node) {
  dfaNodes.append(node);
  if (node && active) node->updateActive(true);
}

void ModelRule::clearDfaNodes() { dfaNodes.clear(); }

void ModelRule::setNfa(NFA* automaton) {
  deleteNfa();
  input = automaton;
}

NFA* ModelRule::getNfa() const { return input; }

void ModelRule::deleteNfa() {
  if (!input) return;
  input->destroy();
  delete input;
  input = nullptr;
}

void ModelRule::setRepeat() { repeat = true; }

void ModelRule::generateSentences(QStringList& sentences, int count) const {
  if (repeat || !input) return;
  DfaBuilder builder;
  DFA automaton = builder.build(input->getStart());
  {
    DfaInstantiator instantiator(automaton, true);
    int added = 0;
    QString sentence;
    while (instantiator.nextSentence(sentence) && !sentence.isEmpty()) {
      sentences.append(sentence);
      sentence.clear();
      if (++added == count) break;
    }
  }
  automaton.destroy();
}

}  // namespace Dialog
}  // namespace RZ
