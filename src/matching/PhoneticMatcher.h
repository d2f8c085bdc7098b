// The phonetic matcher: the utterance becomes one string of phonetic keys, and the exact walk
// lets each word element take its own key from the front of that string, so words that sound
// alike match. Captures receive the pattern's written words. No distance is added: a path's
// score is 0.1 / (count + 0.1). Keys shorter than three characters, or made only of "A", are not
// walked at all.
#pragma once

#include "matching/FastMatcher.h"

namespace RZ {
namespace Dialog {

class PhoneticMatcher : public FastMatcher {
public:
  PhoneticMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager);
  ~PhoneticMatcher() override;

  /// Walks the automaton with the sentence's phonetic key; empty when the key is not usable.
  boost::shared_ptr<MatchingResult> match(const TokenizedSentence& sentence) override;
  /// False: paths through an exact-only marker are refused.
  bool isExact() const override;

  /// The phonetic forms of the word elements, in order, without separator.
  static QString phoneticKey(const QList<DlgElement*>& elements);
  /// True for a key of at least three characters, one of which is not "A".
  static bool isUsableKey(const QString& key);

protected:
  /// True when the whole key is used up and no open slot captured on the path.
  bool isInputConsumed(const MatchPath& path) const override;
  ku::log::Category* logCategory() const override;
  /// The element takes its phonetic form from the front of the remaining key.
  bool xTakeInput(DlgElement* element, const QList<DlgElement*>& window, int& taken, QString& text,
                  QString& captured, float& distance) override;
  /// False: words take phonetic keys, which the word links' texts do not show.
  bool usesWordLinkIndex() const override;
  /// True: the key is taken from the front, the input position stays.
  bool readsText() const override;
  /// The links the word links' index gives for the front of the path's phonetic key.
  void xCandidateLinks(const DfaNode* node, const MatchPath& path, const QList<DlgElement*>& window,
                       QVector<int>& links) override;
  /// The element's own written text when it took part of the key (the words said, as written
  /// in the pattern); "" for an element that took nothing, such as an assignment.
  QString xCaptureValue(DlgElement* element, const QString& captured) const override;
  /// A phonetic matcher, to walk the other way in turns over the same key.
  std::unique_ptr<FastMatcher> twin() const override;
};

}  // namespace Dialog
}  // namespace RZ
