// One word of a Markov chain: the words that followed it and how often, and, for each word seen
// just before it, a context node that counts only what followed that pair. Nodes are shared by
// the generator, its copies and its constraint problems, which keep them alive through their
// node tables; a node only points at its successors (the chain has cycles, "</s>" follows itself)
// and owns its context nodes. Their mark is the one field the problems write, to test membership
// in a domain without building a set.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class MarkovNode {
public:
  /// A node of the word: no successor, no context, mark -1.
  explicit MarkovNode(const QString& word);

  QString getWord() const;
  /// Counts one more sighting of the successor, listing it on its first sighting. The successor
  /// must outlive this node (the generator's table keeps both).
  void addSuccessor(const boost::shared_ptr<MarkovNode>& successor);
  const QList<MarkovNode*>& getSuccessors() const;
  /// The context node for the preceding word; made and filed when absent and `create` is set,
  /// else null when absent.
  boost::shared_ptr<MarkovNode> context(const QString& preceding, bool create);
  /// A candidate drawn with the probability of its count among the candidates' counts; every
  /// candidate must be a successor.
  QString pickWeighted(const QStringList& candidates) const;
  /// "word<suffix> -> [a: 2, b: 1]", the counts in ascending word order.
  QString toString(const QString& suffix) const;
  /// Two blanks per character of the prefix, toString with the prefix and a line break, then
  /// each context (ascending preceding word) with the word and the prefix as its prefix.
  QString toTreeString(const QString& prefix) const;

  qint64 mark;  // stamp of the last domain this node was found in; -1 before any

private:
  QList<MarkovNode*> successors;                                // each follower once, in order of first sight; not owned
  QHash<QString, int> counts;                                   // follower word -> times it followed
  QHash<QString, boost::shared_ptr<MarkovNode>> contexts;       // preceding word -> context node
  QString word;                                                 // the word this node stands for
};

}  // namespace Dialog
}  // namespace RZ
