// Opening, keeping, silencing and dropping the sub-rules of matched rules.
#include "core/rules/Scope.h"

#include "core/rules/ModelRule.h"
#include "platform/Log.h"

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle scopeLog = ku::log::addCategory("Dialog.Scope");
int scopeDepth = 0;
}  // namespace

Scope::Scope() : keepNext(false) {}

bool Scope::update(ModelRule* rule) {
  // Drops every archived set that holds the rule and switches its rules off; i advances only when
  // nothing was removed, because removeAt shifts the next set into slot i.
  for (int i = 0; i < archive.size();) {
    if (archive[i].contains(rule)) {
      xDeactivate(archive[i]);
      archive.removeAt(i);
    } else {
      ++i;
    }
  }
  // With depth 0 nothing is archived and clear switches the open set off, but a pending keep
  // leaves the open set in place, so the new sub-rules join the old ones.
  if (scopeDepth == 0) {
    clear();
  } else if (!keepNext && !current.isEmpty()) {
    // When the rule itself came from the open set, that whole set is switched off instead of
    // archived, because the rule's own sub-rules are opened below.
    if (current.contains(rule)) {
      xDeactivate(current);
    } else {
      xSilence(current);
      // The archive holds at most the depth: with depth 2 and two archived sets, the oldest is
      // switched off before the third is appended.
      if (archive.size() >= scopeDepth) {
        xDeactivate(archive.first());
        archive.removeFirst();
      }
      archive.append(current);
      current.clear();
    }
  }
  keepNext = false;
  for (ModelRule* subRule : rule->getSubRules()) {
    subRule->setActive(true);
    // The sub-rule is announced only when it came back from the archive and isActive confirms it,
    // answering the notifyDeactivated it got when it was silenced.
    if (xUnarchive(subRule) && subRule->isActive()) subRule->notifyActivated();
    current.insert(subRule);
  }
  return rule->hasSubRules();
}

void Scope::keep() { keepNext = true; }

void Scope::clear() {
  if (keepNext) {
    keepNext = false;
    return;
  }
  xDeactivate(current);
  for (QSet<ModelRule*>& rules : archive) xDeactivate(rules);
  archive.clear();
}

void Scope::getSentences(QStringList& sentences, int count) const {
  for (const ModelRule* rule : current) rule->generateSentences(sentences, count);
}

// scopeDepth is file-static, so one depth applies to every Scope.
void Scope::setDepth(int depth) { scopeDepth = depth < 0 ? 0 : depth; }
int Scope::getDepth() { return scopeDepth; }

void Scope::xDeactivate(QSet<ModelRule*>& rules) {
  for (ModelRule* rule : rules) rule->setActive(false);
  rules.clear();
}

void Scope::xSilence(const QSet<ModelRule*>& rules) {
  for (ModelRule* rule : rules) {
    rule->notifyDeactivated();
    rule->setPriority(0);
  }
}

bool Scope::xUnarchive(ModelRule* rule) {
  bool found = false;
  // The loop walks from the back so that removeAt(i) never shifts a set that has not been visited
  // yet.
  for (int i = archive.size() - 1; i >= 0; --i) {
    if (!archive[i].remove(rule)) continue;
    found = true;
    if (archive[i].isEmpty()) archive.removeAt(i);
  }
  return found;
}

}  // namespace Dialog
}  // namespace RZ
