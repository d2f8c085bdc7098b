// Counting and printing of one Markov node.
#include "matching/MarkovNode.h"

#include "matching/MarkovRandom.h"

#include <algorithm>

namespace RZ {
namespace Dialog {

MarkovNode::MarkovNode(const QString& word) : mark(-1), word(word) {}

QString MarkovNode::getWord() const { return word; }

void MarkovNode::addSuccessor(const boost::shared_ptr<MarkovNode>& successor) {
  const QString key = successor->getWord();
  // The counts table holds a key exactly when the successor has been listed, so the list gets each
  // follower once, in order of first sight; only the raw pointer is kept, so the caller must keep
  // the successor alive.
  if (!counts.contains(key)) successors.append(successor.get());
  ++counts[key];
}

const QList<MarkovNode*>& MarkovNode::getSuccessors() const { return successors; }

boost::shared_ptr<MarkovNode> MarkovNode::context(const QString& preceding, bool create) {
  auto found = contexts.constFind(preceding);
  if (found != contexts.constEnd()) return found.value();
  if (!create) return boost::shared_ptr<MarkovNode>();
  // A context node is named after the preceding word, not after this node's word, which is why
  // toTreeString prints the two joined.
  boost::shared_ptr<MarkovNode> node(new MarkovNode(preceding));
  contexts.insert(preceding, node);
  return node;
}

// Example: candidates a, b, c with counts 2, 1, 0 give sums 2, 3, 3 and total 3; a draw of 0 or 1
// picks a, 2 picks b, and c, whose sum equals the one before, is never picked.
QString MarkovNode::pickWeighted(const QStringList& candidates) const {
  QList<int> sums;  // running sums of the candidates' counts
  int total = 0;
  for (const QString& candidate : candidates) {
    total += counts.value(candidate, 0);
    sums.append(total);
  }
  // An empty candidate list also ends here and answers "" through value(0).
  if (total <= 0) return candidates.value(0);  // no candidate was ever seen after this word
  const int r = markovDraw(total);
  // The first candidate whose running sum passes the draw.
  const int index = static_cast<int>(std::upper_bound(sums.begin(), sums.end(), r) - sums.begin());
  return candidates.at(index);
}

QString MarkovNode::toString(const QString& suffix) const {
  QStringList keys = counts.keys();
  std::sort(keys.begin(), keys.end());
  QStringList items;
  for (const QString& key : keys) items.append(key + ": " + QString::number(counts.value(key)));
  return word + suffix + " -> [" + items.join(", ") + "]";
}

QString MarkovNode::toTreeString(const QString& prefix) const {
  QString text = QString(2 * prefix.size(), ' ') + toString(prefix) + "\n";
  QStringList keys = contexts.keys();
  std::sort(keys.begin(), keys.end());
  // Each level passes this word followed by its own prefix, so the indent grows by two blanks per
  // character: node "b" prints its context "a" as "  ab -> [...]".
  for (const QString& key : keys) text += contexts.value(key)->toTreeString(word + prefix);
  return text;
}

}  // namespace Dialog
}  // namespace RZ
