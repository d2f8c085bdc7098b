// Sentence generation of a fixed length as a constraint problem over the positions of the
// sentence. Each position has a domain of Markov nodes: the sentence start alone at position 0,
// the sentence end alone at the last position, every learned word in between. Directed arc
// consistency, run once from the last position back to the first, keeps in each domain only the
// nodes with a successor in the next domain, so a forward walk that picks any admissible
// successor always reaches the end in time. Membership in a domain is tested by writing a fresh
// stamp into the domain's nodes and comparing each successor's mark with it; the stamps come
// from one counter per generator, shared by all its problems and copies, so a mark left by an
// earlier test never equals a later stamp.
#pragma once

#include "matching/MarkovNode.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

/// One domain per position of the sentence.
typedef QList<QList<boost::shared_ptr<MarkovNode>>> MarkovDomains;
/// The generator's nodes by word.
typedef QHash<QString, boost::shared_ptr<MarkovNode>> MarkovNodeTable;

class MarkovCsp {
public:
  /// An empty problem of order 2 with a stamp counter of its own.
  MarkovCsp();
  /// A problem over the domains; `stamps` is the generator's counter, shared with it.
  MarkovCsp(const MarkovDomains& domains, int order, const MarkovNodeTable& nodes,
            const boost::shared_ptr<qint64>& stamps);

  /// Revises every arc from the last position back to the first. Throws RZError ("There are no
  /// solutions for this problem") when a domain would become empty; that domain stays as it was.
  void achieveDac();
  /// Keeps in domain i the nodes with a successor in domain j; throws as achieveDac does.
  void revise(int i, int j);
  /// The words of the node's successors that are in domain i, in successor order.
  QStringList candidates(const boost::shared_ptr<MarkovNode>& node, int i);
  /// One word per position after the start context; an empty list at a dead end (logged).
  QStringList generate(const QStringList& start);
  /// The word for position i after the words chosen so far; "" at a dead end.
  QString generateItem(const QStringList& chosen, int i);
  /// Draws successors by their counts instead of uniformly.
  void setWeighted(bool on);
  /// "V<i> = [w, w, ...]" per domain, one per line.
  QString toString() const;

private:
  /// Writes a fresh stamp into the nodes of domain i and answers it.
  qint64 stampDomain(int i);

  MarkovDomains domains;            // one per position; 0 holds "<s>", the last "</s>"
  int order;                        // the chain's order, as the generator's
  MarkovNodeTable nodes;            // the generator's table when the problem was made; nodes shared
  boost::shared_ptr<qint64> stamps; // last stamp handed out; shared by the generator's problems
  bool dacDone;                     // arc consistency has run
  bool weighted;                    // successors drawn by count; off unless set
};

}  // namespace Dialog
}  // namespace RZ
