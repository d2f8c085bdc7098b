// Arc consistency and the forward walk of one sentence length.
#include "matching/MarkovCsp.h"

#include "matching/MarkovRandom.h"
#include "platform/Log.h"
#include "value/RZError.h"

#include <QElapsedTimer>

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle cspLog = ku::log::addCategory("Markov CSP");
const int defaultOrder = 2;
}  // namespace

MarkovCsp::MarkovCsp()
    : order(defaultOrder), stamps(new qint64(0)), dacDone(false), weighted(false) {}

MarkovCsp::MarkovCsp(const MarkovDomains& domains, int order, const MarkovNodeTable& nodes,
                     const boost::shared_ptr<qint64>& stamps)
    : domains(domains), order(order), nodes(nodes), stamps(stamps), dacDone(false), weighted(false) {}

// Prunes backwards, from the last variable to the first, so that each domain keeps only the nodes
// with a successor in the already pruned domain after it; for three domains this is revise(1,2)
// then revise(0,1). One backward pass is enough for a chain, and the forward walk in generate then
// always finds a successor in the next domain.
void MarkovCsp::achieveDac() {
  QElapsedTimer timer;
  timer.start();
  for (int k = domains.size() - 1; k >= 1; --k) revise(k - 1, k);
  dacDone = true;
  KU_LOG_INFO(cspLog) << "Sequence length: " << domains.size()
                      << "\t(Directed) Arc Consistency: " << timer.elapsed();
}

// Each call takes a fresh value from the shared counter, so membership in domain i is one
// comparison per successor and old marks never need clearing; sharing the counter keeps stamps
// distinct across solvers that mark the same nodes.
qint64 MarkovCsp::stampDomain(int i) {
  const qint64 stamp = ++*stamps;
  for (const boost::shared_ptr<MarkovNode>& node : domains.at(i)) node->mark = stamp;
  return stamp;
}

void MarkovCsp::revise(int i, int j) {
  const qint64 stamp = stampDomain(j);
  QList<boost::shared_ptr<MarkovNode>> kept;
  for (const boost::shared_ptr<MarkovNode>& node : domains.at(i)) {
    for (const MarkovNode* successor : node->getSuccessors()) {
      if (successor->mark == stamp) {
        kept.append(node);
        break;
      }
    }
  }
  // An emptied domain means no sentence of this length fits the chain, so the whole problem fails
  // here.
  if (kept.isEmpty()) throw RZError("DialogModel", "Achieve DAC", "There are no solutions for this problem");
  domains[i] = kept;
}

// Returns the words of the node's successors that lie in domain i.
QStringList MarkovCsp::candidates(const boost::shared_ptr<MarkovNode>& node, int i) {
  const qint64 stamp = stampDomain(i);
  QStringList words;
  for (const MarkovNode* successor : node->getSuccessors())
    if (successor->mark == stamp) words.append(successor->getWord());
  return words;
}

// The start words serve only as history and are not part of the result; an empty list means some
// step found no word.
QStringList MarkovCsp::generate(const QStringList& start) {
  if (!dacDone) achieveDac();
  QStringList chosen = start;
  QStringList sentence;
  for (int i = 0; i < domains.size(); ++i) {
    const QString word = generateItem(chosen, i);
    if (word.isEmpty()) return QStringList();
    chosen.append(word);
    sentence.append(word);
  }
  return sentence;
}

QString MarkovCsp::generateItem(const QStringList& chosen, int i) {
  // With no history, any word of the pruned domain can start, drawn uniformly.
  if (chosen.isEmpty()) return domains.at(i).at(markovDraw(domains.at(i).size()))->getWord();
  boost::shared_ptr<MarkovNode> current = nodes.value(chosen.last());
  QStringList words = current ? candidates(current, i) : QStringList();
  if (words.isEmpty()) {
    QString so;
    for (const QString& word : chosen) so += word + " ";
    KU_LOG_ERROR(cspLog) << "Should Not Happen !!! Cannot finish: " << so;
    return QString();
  }
  // Narrow by the longer history while it still leaves a choice.
  for (int k = chosen.size() - 2; k >= qMax(0, chosen.size() - order); --k) {
    // With order 2 and five words chosen, k takes only 3, so one earlier word is added; a context
    // that leaves no candidate stops the narrowing and the last one that did is kept.
    const boost::shared_ptr<MarkovNode> context = current->context(chosen.at(k), true);
    const QStringList narrowed = candidates(context, i);
    if (narrowed.isEmpty()) break;
    current = context;
    words = narrowed;
  }
  // Weighted draws ask the narrowest context node kept; otherwise each candidate is equally
  // likely.
  return weighted ? current->pickWeighted(words) : words.at(markovDraw(words.size()));
}

void MarkovCsp::setWeighted(bool on) { weighted = on; }

QString MarkovCsp::toString() const {
  QString text;
  for (int i = 0; i < domains.size(); ++i) {
    QStringList words;
    for (const boost::shared_ptr<MarkovNode>& node : domains.at(i)) words.append(node->getWord());
    text += "V" + QString::number(i) + " = [" + words.join(", ") + "]\n";
  }
  return text;
}

}  // namespace Dialog
}  // namespace RZ
