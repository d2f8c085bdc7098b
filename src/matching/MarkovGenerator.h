// A word Markov chain of order 2 that learns example sentences of one language and makes new
// sentences of an exact length. Generation is a constraint problem per length (MarkovCsp): arc
// consistency, done once per length and kept, removes every word that cannot reach the sentence
// end in time, and a forward walk then draws each word among the admissible successors, narrowed
// by the word before where that still leaves a choice.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace RZ {
namespace Dialog {

class MarkovGeneratorPrivate;

/// The sentence markers framing every learned sentence.
extern const QString markovSentenceStart;  // "<s>"
extern const QString markovSentenceEnd;    // "</s>"

class MarkovGenerator {
public:
  /// Order 2, nothing learned.
  MarkovGenerator();
  /// Copies the tables; the nodes (and their stamp counter) are shared with `other`.
  MarkovGenerator(const MarkovGenerator& other);
  /// Replaces the state by a copy of `other`'s; self-assignment changes nothing.
  MarkovGenerator& operator=(const MarkovGenerator& other);
  ~MarkovGenerator();

  /// Learns one sentence given as its words.
  void learn(const QStringList& words);
  /// Sets `out` to one sentence of at most `length` words (trailing sentence ends dropped); empty
  /// when the walk ran into a dead end. Throws RZError ("There are no solutions for this
  /// problem") when no learned sentence fits in the length. A length is prepared on its first
  /// request: words learned afterwards never appear in sentences of that length.
  void generate(QStringList& out, int length);
  /// Every node with its contexts, in ascending word order.
  QString dump() const;

private:
  std::unique_ptr<MarkovGeneratorPrivate> d;  // never null
};

}  // namespace Dialog
}  // namespace RZ
