// Which links of a node can take the next input word. A compiled automaton's node may have
// hundreds of word links (every rule's next word), a concept's root thousands; trying each one in
// turn for every input position dominates a match. Each node files its word links by their
// case-folded text and by their phonetic form once for the automaton's life (DfaLinkTable, kept
// by the node), so that a token finds the few word links the word rule could accept it for, and a
// phonetic key the few whose phonetic form begins it; every other link is always a candidate. The
// answer is only a filter: the matcher still lets each candidate's element decide, in link order.
// The same filter, turned round, finds the next input position at which any word link of a node
// may take the word, so that a walk which drops words does not stop at every position in
// between; those positions depend on the input, and are what this index keeps, for one match.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaLinkTable;
class DfaNode;
class DlgElement;

class WordLinkIndex {
public:
  /// Appends to `links`, ascending, the indexes of the node's links that may take `token` (null
  /// when no input is left): the links whose element is not a word, and the word links whose
  /// text equals the token, or, for words of more than three characters, the token without its
  /// first or last character (case folded).
  void candidates(const DfaNode* node, const DlgElement* token, QVector<int>& links);
  /// Appends to `links`, ascending, the indexes of the node's links that may take the front of the
  /// phonetic `key`: the links whose element is not a word, and the word links whose phonetic
  /// form begins the key (case-sensitive; an empty form begins any key).
  void soundCandidates(const DfaNode* node, const QString& key, QVector<int>& links);
  /// The indexes of the node's links that are not plain words, ascending.
  const QVector<int>& otherLinks(const DfaNode* node);
  /// True unless the node's link of that index is a plain word that may take no element of
  /// `input` (by the rule of candidates): a link that is not a plain word may take anything.
  /// Reads the input as nextWordPosition does.
  bool mayTakeAny(const DfaNode* node, int index, const QList<DlgElement*>& input);
  /// True when the node's link of that index is a plain word that may take only elements of
  /// `input` whose token is rare there (by the rule of candidates): said so seldom that they are
  /// counted apart (rareWordsFrom). Reads the input as nextWordPosition does.
  bool takesRareWords(const DfaNode* node, int index, const QList<DlgElement*>& input);
  /// The positions at which the node's link of that index, a plain word, may take the element of
  /// `input` (by the rule of candidates), ascending; none for any other link. Reads the input as
  /// nextWordPosition does.
  QVector<int> linkPositions(const DfaNode* node, int index, const QList<DlgElement*>& input);
  /// The last position from which a path at the node could follow its link of that index,
  /// dropping words before it, and stand before `after` beyond it: for a plain word, the last
  /// position before `after` at which it may take the element of `input` (by the rule of
  /// candidates), or -1; for any other link, which may take nothing, `after`. Reads the input as
  /// nextWordPosition does.
  int latestStart(const DfaNode* node, int index, const QList<DlgElement*>& input, int after);
  /// The number of elements of `input` from `from` on whose token is rare. Reads the input as
  /// nextWordPosition does.
  int rareWordsFrom(int from, const QList<DlgElement*>& input);
  /// The first position from `from` on at which a word link of the node may take the element of
  /// `input` (by the rule of candidates); -1 when there is none. An index serves one input: the
  /// first call reads it.
  int nextWordPosition(const DfaNode* node, const QList<DlgElement*>& input, int from);
  /// The positions at which a word link of the node may take the element of `input` (by the rule
  /// of candidates), ascending; kept by the index for the match.
  const QVector<int>& positionsOf(const DfaNode* node, const QList<DlgElement*>& input);

private:
  /// Files every input position by its folded token, and by the token without its first or last
  /// character when it is long enough to be taken by a word one character shorter.
  void xReadInput(const QList<DlgElement*>& input);
  /// The positions at which some word link of the node may take the input element, ascending.
  const QVector<int>& xWordPositionsOf(const DfaNode* node);
  /// True when the node's link of that index is a plain word.
  bool xIsWordLink(const DfaNode* node, int index);
  /// True when the node's link of that index is a plain word; `said` then receives the number of
  /// input elements whose token is its text, `longer` whether it may take some one character longer.
  bool xWordLink(const DfaNode* node, int index, const QList<DlgElement*>& input, int& said, bool& longer);
  /// Adds to `positions` those at which the word links of one folded text may take the input.
  void xAddPositionsOf(const DfaNode* node, const DfaLinkTable& table, const QString& folded,
                       QVector<int>& positions) const;

  bool inputRead = false;                  // `exact` and `shortened` hold the input
  QHash<QString, QVector<int>> exact;      // input positions by folded token, ascending
  QHash<QString, QVector<int>> shortened;  // positions by the token without one end character
  QSet<QString> tokens;                    // the keys of `exact` and `shortened`
  std::vector<int> rareAfter;              // per position: the input elements from there on whose token is rare
  QHash<const DfaNode*, QVector<int>> wordPositions;  // per node, built on first use
};

}  // namespace Dialog
}  // namespace RZ
