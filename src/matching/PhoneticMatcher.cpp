// The walk over phonetic keys.
#include "matching/PhoneticMatcher.h"

#include "core/elements/DlgWord.h"
#include "core/rules/MatchingResult.h"
#include "platform/Log.h"

namespace RZ {
namespace Dialog {

namespace {
// The category that logCategory hands to the shared walk, so displayLog writes this matcher's
// lines there.
const ku::log::CategoryHandle phoneticLog = ku::log::addCategory("Dialog.PhoneticMatcher.personalData");
// isUsableKey refuses shorter keys: "AB" (2 characters) is never walked, "ABC" may be.
const int minimumKeyLength = 3;
}  // namespace

PhoneticMatcher::PhoneticMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager)
    : FastMatcher(automaton, ruleManager) {}

PhoneticMatcher::~PhoneticMatcher() = default;

boost::shared_ptr<MatchingResult> PhoneticMatcher::match(const TokenizedSentence& sentence) {
  // The member result, which the walk fills, is replaced on every call, so nothing from an earlier
  // match remains.
  result.reset(new MatchingResult());
  MatchPath path;
  path.node = automaton.getRoot();
  path.input.text = phoneticKey(sentence.elements);
  // An unusable key returns the empty result without walking or logging.
  if (!isUsableKey(path.input.text)) return result;
  walk(path);
  displayLog();
  return result;
}

bool PhoneticMatcher::isExact() const { return false; }

QString PhoneticMatcher::phoneticKey(const QList<DlgElement*>& elements) {
  QString key;
  for (DlgElement* element : elements) {
    if (const DlgWord* word = dynamic_cast<const DlgWord*>(element)) {
      // Only DlgWord elements of kind Word add their phonetic form; keys are joined without a
      // separator, so "AB" and "CD" give "ABCD".
      if (word->isType(ElementKind::Word)) key += word->getPhonetic();
    }
  }
  return key;
}

bool PhoneticMatcher::isUsableKey(const QString& key) {
  if (key.length() < minimumKeyLength) return false;
  for (const QChar c : key) {
    // Any character other than 'A' makes the key usable: "AAB" passes, "AAA" does not.
    if (c != QChar('A')) return true;
  }
  return false;
}

bool PhoneticMatcher::isInputConsumed(const MatchPath& path) const {
  // A path counts as finished only when the key is used up and no wildcard tag is left open.
  return path.input.text.isEmpty() && path.wildcardTags.isEmpty();
}

ku::log::Category* PhoneticMatcher::logCategory() const { return phoneticLog; }

bool PhoneticMatcher::xTakeInput(DlgElement* element, const QList<DlgElement*>&, int&, QString& text,
                                 QString& captured, float&) {
  // The window, taken count and distance are left untouched, so the input position stays and no
  // distance is added.
  return element->consumeString(text, captured);
}

bool PhoneticMatcher::usesWordLinkIndex() const { return false; }

bool PhoneticMatcher::readsText() const { return true; }

void PhoneticMatcher::xCandidateLinks(const DfaNode* node, const MatchPath& path, const QList<DlgElement*>&,
                                      QVector<int>& links) {
  wordLinks.soundCandidates(node, path.input.text, links);
}

std::unique_ptr<FastMatcher> PhoneticMatcher::twin() const {
  return std::make_unique<PhoneticMatcher>(automaton, ruleManager);
}

QString PhoneticMatcher::xCaptureValue(DlgElement* element, const QString& captured) const {
  // An element that took nothing captures "", and one that took part of the key captures its
  // written text rather than that part.
  return captured.isEmpty() ? QString() : element->getText();
}

}  // namespace Dialog
}  // namespace RZ
