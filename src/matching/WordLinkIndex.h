// Which links of a node can take the next input word. A compiled automaton's node may have
// hundreds of word links (every rule's next word); trying each one in turn for every input
// position dominates a match. The index files, per node and on first use, the word links by
// their case-folded text, so that a token finds the few word links the word rule could accept it
// for; every other link is always a candidate. The answer is only a filter: the matcher still
// lets each candidate's element decide, in link order.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>

namespace RZ {
namespace Dialog {

class DfaNode;
class DlgElement;

class WordLinkIndex {
public:
  /// Appends to `links`, ascending, the indexes of the node's links that may take `token` (null
  /// when no input is left): the links whose element is not a word, and the word links whose
  /// text equals the token, or, for words of more than three characters, the token without its
  /// first or last character (case folded).
  void candidates(const DfaNode* node, const DlgElement* token, QVector<int>& links);

private:
  /// A node's links split into word links by folded text and the others.
  struct NodeLinks {
    QHash<QString, QVector<int>> words;  // link indexes by folded word text, ascending
    QVector<int> others;                 // indexes of links that are not plain words, ascending
  };

  const NodeLinks& xLinksOf(const DfaNode* node);

  QHash<const DfaNode*, NodeLinks> nodes;  // built on first use; the nodes are not owned
};

}  // namespace Dialog
}  // namespace RZ
