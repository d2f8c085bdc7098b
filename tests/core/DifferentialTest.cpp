// Determinisation plus enumeration against an independent brute-force expansion: a few hundred
// small random patterns (words, or-groups, optional groups, quoted sequences, concepts and
// wildcards, nested up to three deep) must list exactly the sentences that expanding the pattern
// by hand gives. A wildcard stands for one word or more and says "<...>"; where wildcards meet,
// the automaton merges them and the enumeration (which never follows a link back to its own
// node) says one run of "<...>" of its own length, so both sides compare with each run of
// "<...>" written once. Without concepts, no sentence may be listed twice.
#include "AutomataFixture.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace RZ::Dialog;

namespace {

const int PatternCount = 400;
const int MaxDepth = 3;
const QStringList Vocabulary{"a", "b", "c", "d"};

/// A pattern as a tree: a leaf token, or a group of children.
struct Node {
  enum Kind { Word, Wildcard, Concept, Sequence, Alternative, Optional } kind;
  QString text;  // the word or the concept name
  std::vector<Node> children;
};

class Generator {
public:
  explicit Generator(unsigned seed) : engine(seed) {}

  /// A top-level sequence of one to three parts.
  Node pattern() {
    Node root{Node::Sequence, QString(), {}};
    const int parts = draw(1, 3);
    for (int i = 0; i < parts; ++i) root.children.push_back(part(1));
    return root;
  }

  bool usesConcepts = false;

private:
  Node part(int depth) {
    const int choice = draw(0, depth < MaxDepth ? 7 : 3);
    if (choice <= 1) return Node{Node::Word, Vocabulary[draw(0, 3)], {}};
    if (choice == 2) return Node{Node::Wildcard, QString(), {}};
    if (choice == 3) {
      usesConcepts = true;
      return Node{Node::Concept, draw(0, 1) ? "colour" : "size", {}};
    }
    const Node::Kind kind = choice <= 5 ? Node::Alternative : choice == 6 ? Node::Optional : Node::Sequence;
    Node group{kind, QString(), {}};
    const int members = draw(1, 3);
    for (int i = 0; i < members; ++i) group.children.push_back(part(depth + 1));
    return group;
  }

  int draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }

  std::mt19937 engine;
};

/// The pattern in the test notation.
QString notation(const Node& node) {
  switch (node.kind) {
    case Node::Word: return node.text;
    case Node::Wildcard: return "*";
    case Node::Concept: return "~" + node.text;
    default: break;
  }
  QStringList parts;
  for (const Node& child : node.children) parts << notation(child);
  const QString open = node.kind == Node::Alternative ? "[" : node.kind == Node::Optional ? "{" : "(";
  const QString close = node.kind == Node::Alternative ? "]" : node.kind == Node::Optional ? "}" : ")";
  return open + " " + parts.join(' ') + " " + close;
}

using Sentences = std::set<QStringList>;
const QString Wild("<...>");

/// The words with each run of wildcards written once.
QStringList collapse(const QStringList& words) {
  QStringList collapsed;
  for (const QString& word : words) {
    if (word != Wild || collapsed.isEmpty() || collapsed.last() != Wild) collapsed << word;
  }
  return collapsed;
}

/// Readable form of a set, for failure messages.
std::set<std::string> readable(const Sentences& sentences) {
  std::set<std::string> texts;
  for (const QStringList& words : sentences) texts.insert(words.join(' ').toStdString());
  return texts;
}

/// Every word sequence the pattern says, by expanding it directly.
Sentences expand(const Node& node, const QHash<QString, QList<QStringList>>& concepts) {
  switch (node.kind) {
    case Node::Word: return {{node.text}};
    case Node::Wildcard: return {{"<...>"}};
    case Node::Concept: {
      Sentences phrases;
      for (const QStringList& phrase : concepts.value(node.text)) phrases.insert(phrase);
      return phrases;
    }
    case Node::Alternative:
    case Node::Optional: {
      Sentences all;
      if (node.kind == Node::Optional) all.insert(QStringList());
      for (const Node& child : node.children) {
        const Sentences part = expand(child, concepts);
        all.insert(part.begin(), part.end());
      }
      return all;
    }
    case Node::Sequence: {
      Sentences all{QStringList()};
      for (const Node& child : node.children) {
        const Sentences part = expand(child, concepts);
        Sentences joined;
        for (const QStringList& head : all) {
          for (const QStringList& tail : part) joined.insert(head + tail);
        }
        all.swap(joined);
      }
      return all;
    }
  }
  return {};
}

TEST(DifferentialTest, EnumerationEqualsBruteForceExpansion) {
  const QHash<QString, QList<QStringList>> concepts{
      {"colour", {{"red"}, {"dark", "red"}, {"blue"}}},
      {"size", {{"big"}, {"a"}}},
  };
  rztest::ElementPool pool;
  for (auto it = concepts.constBegin(); it != concepts.constEnd(); ++it) {
    QStringList phrases;
    for (const QStringList& phrase : it.value()) phrases << phrase.join(' ');
    pool.defineConcept(it.key(), phrases);
  }
  for (int seed = 0; seed < PatternCount; ++seed) {
    Generator generator(seed);
    const Node pattern = generator.pattern();
    const QString text = notation(pattern);
    SCOPED_TRACE(text.toStdString());
    Sentences expected;
    for (const QStringList& words : expand(pattern, concepts)) {
      if (!words.isEmpty()) expected.insert(collapse(words));
    }
    NFA* automaton = rztest::buildPattern(pool, text);
    for (bool random : {false, true}) {
      SCOPED_TRACE(random ? "random" : "sequential");
      const QStringList listed = rztest::sentencesOf(*automaton, random);
      Sentences found;
      for (const QString& sentence : listed) {
        if (!sentence.isEmpty()) found.insert(collapse(sentence.split(' ')));
      }
      EXPECT_EQ(readable(found), readable(expected));
      if (!generator.usesConcepts) {
        QStringList distinct = listed;
        EXPECT_EQ(distinct.removeDuplicates(), 0);
      }
    }
    rztest::destroyNfa(automaton);
  }
}

}  // namespace
