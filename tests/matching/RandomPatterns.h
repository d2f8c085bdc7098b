// Small random patterns for the differential tests of the matchers: words, or-groups, optional
// groups, concepts and wildcards, drawn from a seeded generator so that every run and every
// matcher sees the same patterns, with the notation of the matcher fixture.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <random>
#include <vector>

namespace rztest {

const int PatternCount = 300;
inline const QStringList Words{"a", "b", "c", "red", "big", "zz"};
inline const QString SlotWord("zz");  // what a sentence says where the pattern has a wildcard
inline const QHash<QString, QStringList> Concepts{{"colour", {"red", "dark red", "blue"}}, {"size", {"big", "a"}}};

/// A pattern tree: a word, a wildcard, a concept, or a group of parts.
struct Part {
  enum Kind { Word, Wildcard, Concept, Sequence, Alternative, Optional } kind;
  QString text;
  std::vector<Part> parts;
};

inline QString notation(const Part& part) {
  switch (part.kind) {
    case Part::Word: return part.text;
    case Part::Wildcard: return "*";
    case Part::Concept: return "~" + part.text;
    default: break;
  }
  QStringList inner;
  for (const Part& child : part.parts) inner << notation(child);
  const char* brackets = part.kind == Part::Alternative ? "[]" : part.kind == Part::Optional ? "{}" : "()";
  return QString(brackets[0]) + " " + inner.join(' ') + " " + QString(brackets[1]);
}

/// The rule text of a pattern, its first part captured.
inline QString capturedRuleText(const Part& pattern) {
  const QString written = notation(pattern);
  return "_" + written.mid(2, written.size() - 4);
}

class Patterns {
public:
  explicit Patterns(unsigned seed) : engine(seed) {}

  /// One to three parts.
  Part pattern() {
    Part root{Part::Sequence, QString(), {}};
    for (int i = draw(1, 3); i > 0; --i) root.parts.push_back(part(1));
    return root;
  }

  int draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }

  /// `count` words drawn from the vocabulary, each in turn.
  QStringList words(const QStringList& vocabulary, int count) {
    QStringList drawn;
    for (; count > 0; --count) drawn << vocabulary[draw(0, vocabulary.size() - 1)];
    return drawn;
  }

private:
  Part part(int depth) {
    const int choice = draw(0, depth < 3 ? 7 : 3);
    if (choice <= 1) return Part{Part::Word, Words[draw(0, 4)], {}};
    if (choice == 2) return Part{Part::Wildcard, QString(), {}};
    if (choice == 3) return Part{Part::Concept, draw(0, 1) ? "colour" : "size", {}};
    Part group{choice <= 5 ? Part::Alternative : choice == 6 ? Part::Optional : Part::Sequence, QString(), {}};
    for (int i = draw(1, 3); i > 0; --i) group.parts.push_back(part(depth + 1));
    return group;
  }

  std::mt19937 engine;
};

}  // namespace rztest
