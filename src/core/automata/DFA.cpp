// Walks over a DFA and the operations built on them. Both walks keep their own queue or stack,
// so the depth of an automaton never reaches the call stack.
#include "core/automata/DFA.h"

#include "core/automata/AddressIndex.h"
#include "core/automata/DfaDestroyer.h"
#include "core/automata/DfaDisplayer.h"
#include "core/automata/DfaLexiconGetter.h"
#include "core/automata/DfaNode.h"
#include "core/automata/DfaSorter.h"
#include "core/automata/DfaToDotConverter.h"
#include "core/automata/DfaToJsonConverter.h"
#include "core/automata/DfaVariablePropagator.h"
#include "core/automata/DfaVisitor.h"
#include "core/elements/DlgConcept.h"
#include "platform/Log.h"

#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

// Holds an automaton by its root node and reaches its nodes by two walks from it: breadth-first,
// and depth-first post-order, where a node comes after the nodes its links lead to. Each walk
// marks the nodes it meets in an AddressIndex, so a node reached by several links is visited once,
// and it skips links whose target is still null. The other operations hand a visitor to one of
// these walks. An automaton without a root is walked as empty.
DFA::DFA() : root(nullptr) {}

DFA::DFA(DfaNode* root) : root(root) {}

void DFA::destroy() {
  // The destroyer only gathers nodes during the walk and frees them all afterwards, so the walk
  // never reads the links of a node already freed.
  DfaDestroyer destroyer;
  visitBreadthFirst(destroyer);
  destroyer.destroyAll();
  root = nullptr;
}

void DFA::visitBreadthFirst(DfaVisitor& visitor) const {
  if (!root) return;
  // The queue keeps every node met, in the order met: the walk makes no allocation per node.
  AddressIndex seen;
  seen.insert(root, 0);
  std::vector<DfaNode*> queue{root};
  for (std::size_t next = 0; next < queue.size(); ++next) {
    DfaNode* node = queue[next];
    visitor.visit(node);
    for (const DfaLink& link : node->getLinks()) {
      // The node is queued only the first time any link reaches it.
      if (link.getTarget() && seen.add(link.getTarget(), 0)) queue.push_back(link.getTarget());
    }
  }
}

void DFA::visitDepthFirst(DfaVisitor& visitor) const {
  if (!root) return;
  AddressIndex seen;
  seen.insert(root, 0);
  std::vector<std::pair<DfaNode*, int>> stack{{root, 0}};  // node and its next link to follow
  while (!stack.empty()) {
    DfaNode* node = stack.back().first;
    // The index moves on before the target is pushed, so the node resumes at its next link once
    // that target's subtree is done.
    const int index = stack.back().second++;
    if (index < node->getLinkCount()) {
      DfaNode* target = node->getLink(index).getTarget();
      if (target && seen.add(target, 0)) stack.emplace_back(target, 0);
    } else {
      // Post-order: if A links to B and B to C, the visits are C, B, A. A link back to a node
      // already on the stack is skipped, which keeps a self-loop from repeating.
      stack.pop_back();
      visitor.visit(node);
    }
  }
}

bool DFA::isActive() const { return root && root->isActive(); }

std::string DFA::display() const {
  DfaDisplayer displayer(false);
  visitBreadthFirst(displayer);
  return displayer.getText().toStdString();
}

std::string DFA::toDot(const QString& name) const { return xToDot(name, false); }

std::string DFA::toDotCluster(const QString& name) const { return xToDot(name, true); }

std::string DFA::xToDot(const QString& name, bool cluster) const {
  if (!root) {
    KU_LOG_ERROR("Dialog.DFA") << "Cannot generate a BNF from an empy model";
    KU_LOG_ERROR("Dialog.DFA") << "Try to load a top file, first";
    return std::string();
  }
  DfaToDotConverter converter(name, cluster ? DfaToDotConverter::Form::Cluster : DfaToDotConverter::Form::Graph);
  visitBreadthFirst(converter);
  return converter.getText().toStdString();
}

std::string DFA::toJson() const {
  if (!root) return std::string();
  DfaToJsonConverter converter;
  visitBreadthFirst(converter);
  return converter.getJson();
}

QSet<QString> DFA::getLexicon() const {
  DfaLexiconGetter getter;
  visitBreadthFirst(getter);
  // The size is read again on each pass, so concepts the getter lists while walking a concept's
  // automaton are walked too.
  for (int i = 0; i < getter.getConcepts().size(); ++i) {
    getter.getConcepts().at(i)->getDfa().visitBreadthFirst(getter);
  }
  return getter.getLexicon();
}

std::vector<const DlgConcept*> DFA::getNamedConcepts() const {
  class Collector : public DfaVisitor {
  public:
    void visit(DfaNode* node) override {
      for (const DfaLink& link : node->getLinks()) {
        const DlgElement* element = link.getElement();
        if (!element || !element->isConcept()) continue;
        // Lists each concept once, in the order first met, and only those named directly by this
        // automaton's links.
        if (listed.add(element, 0)) named.push_back(static_cast<const DlgConcept*>(element));
      }
    }
    std::vector<const DlgConcept*> named;
    AddressIndex listed;
  } collector;
  visitBreadthFirst(collector);
  return std::move(collector.named);
}

QList<DfaNode*> DFA::getSortedNodes() const {
  DfaSorter sorter;
  visitDepthFirst(sorter);
  return sorter.getNodes();
}

void DFA::propagateVariables(const VariableHash& variables) {
  // With no variables there is nothing to pass on, so the walk is skipped.
  if (variables.isEmpty()) return;
  DfaVariablePropagator propagator(variables);
  visitBreadthFirst(propagator);
}

}  // namespace Dialog
}  // namespace RZ
