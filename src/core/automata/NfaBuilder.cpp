// The fragment stack machine of the NFA builder.
#include "core/automata/NfaBuilder.h"

#include "core/automata/Marker.h"
#include "core/automata/NFA.h"
#include "core/automata/OwnedNfa.h"
#include "core/elements/DlgElement.h"
#include "platform/Log.h"
#include "value/AbandonedLoad.h"

namespace RZ {
namespace Dialog {

namespace {
const int RepeatCopies = 9;  // optional copies after a repeated group: 1 to 10 matches in all
}  // namespace

// Until init runs, the rule id and the tag counter are 0.
NfaBuilder::NfaBuilder() : building(false), ruleId(0), tagCounter(0) {}

NfaBuilder::~NfaBuilder() {
  if (!AbandonedLoad::underway()) xClear();
}

void NfaBuilder::xClear() {
  while (!fragments.isEmpty()) NfaDeleter()(fragments.pop());
}

// Leftover pieces from an earlier rule are freed, and capture numbers start again from 1 for each
// rule.
void NfaBuilder::init(int id) {
  xClear();
  ruleId = id;
  building = true;
  tagCounter = 0;
}

// Each tagged piece takes the next number: 1, then 2, and so on.
void NfaBuilder::xNextTag(NFA* fragment) {
  tagCounter = std::int8_t(tagCounter + 1);
  fragment->setTag(tagCounter);
}

// An Open element becomes a group of the element followed by a loop of it, so one or more matches.
// When tagged, both pieces carry the same number, and closeSequence joins them into one stack
// entry.
void NfaBuilder::addElement(DlgElement* element, bool tagged) {
  const bool wildcard = element->isType(ElementKind::Open);
  if (wildcard) openGroup(false);
  NFA* fragment = new NFA(element, ruleId);
  if (tagged) xNextTag(fragment);
  fragments.push(fragment);
  if (!wildcard) return;
  NFA* repeat = new NFA(element, ruleId);
  repeat->loop();
  if (tagged) repeat->setTag(tagCounter);
  fragments.push(repeat);
  closeSequence();
}

// The copy drops terminal nodes, so its former ends become open ends that later pieces can be
// glued to.
void NfaBuilder::addNfa(const NFA& automaton, bool tagged) {
  NFA* copy = automaton.clone(ruleId);
  if (tagged) xNextTag(copy);
  fragments.push(copy);
}

void NfaBuilder::openGroup(bool tagged) {
  Marker* marker = new Marker(false);
  if (tagged) xNextTag(marker);
  fragments.push(marker);
}

void NfaBuilder::openRepeatedGroup(bool tagged) {
  Marker* marker = new Marker(true);
  if (tagged) xNextTag(marker);
  fragments.push(marker);
}

// Scans down from the top for the nearest entry whose isEmpty is true, which any marker is. The
// result is -1, with an error logged, when no such entry exists.
int NfaBuilder::xFindGroup() const {
  int index = fragments.size() - 1;
  while (index >= 0 && !fragments.at(index)->isEmpty()) --index;
  if (index < 0) {
    KU_LOG_ERROR("Dialog.NfaBuilder") << "A group is closed that was never opened";
  }
  return index;
}

// A tag of 0 means none, so an untagged group keeps the tags its parts already carry.
void NfaBuilder::xApplyMarkerTag(const NFA* marker, NFA* fragment) {
  if (marker->getTag() > 0) fragment->setTag(marker->getTag());
}

// For a repeated group, the stack gets a fresh marker, the group and then nine optional copies,
// and closeSequence joins them. The marker must be pushed before the group for that join to
// collect them. Deleting the old marker frees only its handle.
void NfaBuilder::xPushGroup(NFA* result, NFA* marker) {
  xApplyMarkerTag(marker, result);
  if (marker->isRepeated()) {
    // The group and its optional copies are joined into one piece, so that an enclosing choice
    // or optional group sees the repeated group as one part.
    openGroup(false);
    fragments.push(result);
    xRepeat(result, marker->getTag());
    closeSequence();
  } else {
    fragments.push(result);
  }
  delete marker;
}

// An empty group, whose marker is on top, is removed and nothing is pushed. Otherwise the parts
// are joined in stack order from the bottom, and each part's handle is deleted once its nodes
// belong to the result.
void NfaBuilder::closeSequence() {
  // Every rule closes a few sequences: the parts are joined where they lie on the stack.
  const int index = xFindGroup();
  if (index < 0) return;
  NFA* marker = fragments.at(index);
  if (index + 1 == fragments.size()) {
    fragments.resize(index);
    delete marker;
    return;
  }
  NFA* result = fragments.at(index + 1);
  for (int i = index + 2; i < fragments.size(); ++i) {
    NFA* part = fragments.at(i);
    if (result->getOpenEnds().isEmpty()) {
      NfaDeleter()(part);  // after a choice of nothing (its parts built nothing), no path reaches it
      continue;
    }
    result->concatenate(*part);
    delete part;
  }
  fragments.resize(index);
  xPushGroup(result, marker);
}

// The parts become branches in stack order. qDeleteAll frees only their handles, since their nodes
// now hang from the new split.
void NfaBuilder::xCloseFork(NFA* (*fork)(const QList<NFA*>&, int)) {
  const int index = xFindGroup();
  if (index < 0) return;
  NFA* marker = fragments.at(index);
  QList<NFA*> parts;
  parts.reserve(fragments.size() - index - 1);
  for (int i = index + 1; i < fragments.size(); ++i) parts.append(fragments.at(i));
  fragments.resize(index);
  NFA* result = fork(parts, ruleId);
  qDeleteAll(parts);
  xPushGroup(result, marker);
}

void NfaBuilder::closeAlternative() { xCloseFork(&NFA::alternative); }

void NfaBuilder::closeOptional() { xCloseFork(&NFA::optional); }

// Each copy sits in its own optional group, giving G G? G? and so on, for 1 to 10 matches. The tag
// is applied again because clone does not copy tags.
void NfaBuilder::xRepeat(const NFA* fragment, std::int8_t tag) {
  for (int i = 0; i < RepeatCopies; ++i) {
    openGroup(false);
    NFA* copy = fragment->clone(ruleId);
    if (tag > 0) copy->setTag(tag);
    fragments.push(copy);
    closeOptional();
  }
}

// Only the top piece is taken, and it gets the terminal node. An empty stack gives an empty
// automaton.
NFA* NfaBuilder::getResult() {
  building = false;
  if (fragments.isEmpty()) return new NFA();
  NFA* result = fragments.pop();
  result->addTerminal();
  return result;
}

bool NfaBuilder::isBuilding() const { return building; }

// Example: [[a, b], [c]] gives a split over a -> b and c, both ending in one terminal node. An
// empty list answers null and leaves the builder untouched.
NFA* NfaBuilder::build(int id, const QList<QList<DlgElement*>>& alternatives) {
  if (alternatives.isEmpty()) return nullptr;
  init(id);
  openGroup(false);
  for (const QList<DlgElement*>& phrase : alternatives) {
    openGroup(false);
    for (DlgElement* element : phrase) addElement(element, false);
    closeSequence();
  }
  closeAlternative();
  return getResult();
}

}  // namespace Dialog
}  // namespace RZ
