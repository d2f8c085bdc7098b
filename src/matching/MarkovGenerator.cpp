// The generator's tables and the problems of the lengths asked for so far. Learning frames each
// sentence as "<s>" words "</s>" "</s>" so that a sentence may end before its last position.
#include "matching/MarkovGenerator.h"

#include "matching/MarkovCsp.h"
#include "matching/MarkovNode.h"

#include <algorithm>

namespace RZ {
namespace Dialog {

const QString markovSentenceStart = "<s>";
const QString markovSentenceEnd = "</s>";

class MarkovGeneratorPrivate {
public:
  MarkovGeneratorPrivate() : order(2), stamps(new qint64(0)) {}

  /// Frames the words and learns them.
  void learn(const QStringList& words);
  /// Counts each word's successor, and in its context nodes the successor of each longer history.
  void learnSentence(const QStringList& words);
  /// The word's node, made and filed on first use.
  boost::shared_ptr<MarkovNode> node(const QString& word);
  QList<boost::shared_ptr<MarkovNode>> allNodes() const;
  /// A copy of the length's problem, built and made arc consistent on first use.
  MarkovCsp getCsp(int length);
  /// One sentence of the length, without its markers.
  QStringList generate(int length);
  QString dump() const;

  int order;                                  // a context covers up to order - 1 preceding words
  MarkovNodeTable nodes;                      // one node per learned word, markers included
  QHash<int, MarkovCsp> problems;             // length -> its problem after arc consistency
  boost::shared_ptr<qint64> stamps;           // membership stamps of all problems; only grows
};

void MarkovGeneratorPrivate::learn(const QStringList& words) {
  learnSentence(QStringList() << markovSentenceStart << words << markovSentenceEnd << markovSentenceEnd);
}

void MarkovGeneratorPrivate::learnSentence(const QStringList& words) {
  for (int i = 0; i < words.size(); ++i) {
    boost::shared_ptr<MarkovNode> next;
    if (i + 1 < words.size()) next = node(words.at(i + 1));
    boost::shared_ptr<MarkovNode> current = node(words.at(i));
    if (next) current->addSuccessor(next);
    for (int j = i; j >= std::max(0, i - order + 1) + 1; --j) {
      current = current->context(words.at(j - 1), true);
      if (next) current->addSuccessor(next);
    }
  }
}

boost::shared_ptr<MarkovNode> MarkovGeneratorPrivate::node(const QString& word) {
  boost::shared_ptr<MarkovNode>& slot = nodes[word];
  if (!slot) slot.reset(new MarkovNode(word));
  return slot;
}

QList<boost::shared_ptr<MarkovNode>> MarkovGeneratorPrivate::allNodes() const { return nodes.values(); }

MarkovCsp MarkovGeneratorPrivate::getCsp(int length) {
  auto found = problems.constFind(length);
  if (found != problems.constEnd()) return found.value();
  MarkovDomains domains;
  domains.append({node(markovSentenceStart)});
  const QList<boost::shared_ptr<MarkovNode>> every = allNodes();
  for (int i = 0; i < length; ++i) domains.append(every);
  domains.append({node(markovSentenceEnd)});
  MarkovCsp problem(domains, order, nodes, stamps);
  problem.achieveDac();
  problems.insert(length, problem);
  return problem;
}

QStringList MarkovGeneratorPrivate::generate(int length) {
  QStringList words = getCsp(length).generate(QStringList());
  if (words.isEmpty()) return words;
  words.removeFirst();
  while (!words.isEmpty() && words.last() == markovSentenceEnd) words.removeLast();
  return words;
}

QString MarkovGeneratorPrivate::dump() const {
  QStringList words = nodes.keys();
  std::sort(words.begin(), words.end());
  QString text;
  for (const QString& word : words) text += nodes.value(word)->toTreeString(QString());
  return text;
}

MarkovGenerator::MarkovGenerator() : d(std::make_unique<MarkovGeneratorPrivate>()) {}

MarkovGenerator::MarkovGenerator(const MarkovGenerator& other)
    : d(std::make_unique<MarkovGeneratorPrivate>(*other.d)) {}

MarkovGenerator& MarkovGenerator::operator=(const MarkovGenerator& other) {
  if (this != &other) d = std::make_unique<MarkovGeneratorPrivate>(*other.d);
  return *this;
}

MarkovGenerator::~MarkovGenerator() = default;

void MarkovGenerator::learn(const QStringList& words) { d->learn(words); }
void MarkovGenerator::generate(QStringList& out, int length) { out = d->generate(length); }
QString MarkovGenerator::dump() const { return d->dump(); }

}  // namespace Dialog
}  // namespace RZ
