// One partial match of an automaton-walking matcher: where it stands in the automaton, what is
// left of the input, what it captured and passed, and the steps it took. Paths are values, copied
// at every branch. A path that enters a concept's own automaton pushes a frame that remembers
// the node to go on from and the capture numbers of the link it came by: the words taken inside
// the concept are captured under those numbers, so the shared concept automaton is never written.
// Captures are kept as the pieces each step stored, in a stack shared between copies, and joined
// into texts only when a finished path is filed: a capture over thousands of words costs each
// path a constant, not a text of its own. What a walk of a concept's automaton gathered from its
// entry on to one way out of it (cost and count from 0, no steps before it) is kept as an Exit,
// which a path that entered the concept takes on as a whole (takeExit).
#pragma once

#include "core/automata/DfaEdge.h"
#include "core/elements/TokenizedSentence.h"
#include "matching/AlignmentStep.h"
#include "matching/SharedStack.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>
#include <QString>

namespace RZ {
namespace Dialog {

class DfaNode;
class DlgElement;

class MatchPath {
public:
  /// Captured variables: rule id -> name -> value.
  using Variables = QHash<int, QHash<QString, QString>>;

  /// One piece of text a step stored: under the capture number of every rule of its tags, or,
  /// without tags, under one rule's named variable. The pieces of one variable, in order, make
  /// its value; one piece serves every rule that captures the step.
  struct Capture {
    VariableHash tags;  // capture number per rule id (those above 0 are stored); may be empty
    int ruleId;         // without tags: the rule the variable belongs to
    QString name;       // without tags: the variable's name (an assignment's)
    QString value;      // what the step stored
    bool append;        // joined to what the variable held with a blank (else without)
  };

  /// One concept automaton the path has entered and not left.
  struct ConceptFrame {
    DfaNode* returnNode;  // the node of the calling automaton to go on from
    VariableHash tags;    // capture numbers of the link that entered the concept; may be empty
  };

  /// What a walk of a concept's automaton, begun without steps at cost 0 and count 0, gathered
  /// on one way out of it: where it left the input, its cost, count and markers then, and what it
  /// added (steps, captures, open-slot tags, finished concepts); what a path needs to go on with it.
  struct Exit {
    float cost;
    int count;
    int position;
    bool priority;
    bool exact;
    QString text;     // the input text left
    QString context;
    SharedStack<AlignmentStep> steps;
    SharedStack<Capture> captures;
    SharedStack<int> finishedConcepts;
    QVector<VariableHash> wildcardTags;
    const DlgElement* lastStep;  // the element of the last step; null without steps

    /// The heap its open-slot tags take, shared with the path it was taken from while that lives.
    std::size_t tagBytes() const;
  };

  /// Cost -1, count 0, no node, no input, no steps, flags clear.
  MatchPath();

  /// (cost + 2) * 0.1 / (count + 0.1), in float arithmetic.
  float score() const;
  /// The score of a path of that cost and count.
  static float scoreOf(float cost, int count);
  /// Enters the concept automaton at `root`, coming from `edge`; the path goes on from
  /// `returnNode` once it leaves the concept.
  void enterConcept(DfaNode* root, DfaNode* returnNode, const DfaEdge& edge);
  /// True while the path is inside a concept automaton.
  bool inConcept() const;
  /// Inside a concept: marks the rules ending at the current node as finished concepts and goes
  /// back to the return node. Nothing outside a concept.
  void leaveConcept();
  /// True when the last step's element is an open slot; false without steps.
  bool endsWithOpenSlot() const;
  /// The element of the last step, or, without steps, `before`.
  const DlgElement* lastElement() const;
  /// Inside a concept whose walk began with this path's first step: the way out of it, as
  /// leaveConcept would take it, without the node to go on from.
  Exit conceptExit() const;
  /// Takes on what a walk of a concept's automaton, entered by this path, gathered on its way out
  /// (`out`, begun with this path's input, markers and last element): its position, text,
  /// markers, cost, count, steps, captures, open-slot tags and finished concepts. The node
  /// becomes `returnNode`.
  void takeExit(const Exit& out, DfaNode* returnNode);
  /// The capture numbers that apply to a link taken now: those of the link that entered the
  /// innermost concept when it had any, else the link's own.
  VariableHash captureTags(const DfaEdge& edge) const;
  /// The number of input elements left.
  int remaining() const;
  /// True when an open slot captured text for the rule on this path.
  bool isWildcardRule(int ruleId) const;
  /// Notes that an open slot with these capture tags captured text (once for a run of steps
  /// with the same tags, however many rules they name).
  void addWildcardTags(const VariableHash& tags);

  float cost;                  // summed distance; negative for a cell no path reached yet
  SharedStack<Capture> captures;  // the pieces stored, the last on top
  int count;                   // pattern elements passed that count as words
  TokenizedSentence input;     // the utterance (the phonetic matcher: the key still to take)
  int position;                // input elements already taken; the rest is what is left
  QVector<VariableHash> wildcardTags;  // capture tags of the open slots that captured text here
  SharedStack<int> finishedConcepts;  // concept rules whose automaton the path walked to an end
  SharedStack<AlignmentStep> steps;  // the steps taken, the last on top
  DfaNode* node;               // the current node; null on construction
  bool priority;               // passed a low-priority marker
  bool exact;                  // passed an exact-only marker
  QString context;             // first parameter of the last context element passed
  SharedStack<ConceptFrame> returnStack;  // entered concept automata, the innermost on top
  const DlgElement* before;    // the element of the last step taken before `steps` began, or null
};

}  // namespace Dialog
}  // namespace RZ
