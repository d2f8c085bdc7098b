// The edit-distance matcher against a slow reference that keeps the whole table: a full column of
// n + 1 cells for every node, every cell relaxed, none dropped. Over the random patterns of the
// exact differential and random utterances, and over long utterances, both must file the same
// candidates in the same order with the same scores, texts, captures and context. The reference
// also keeps every cell's captured texts joined as it goes, word after word, and checks them
// against the texts the cell's pieces make when it is filed.
#include "matching/MatchFixture.h"

#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"
#include "matching/ApproximateMatcher.h"
#include "matching/RandomPatterns.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

/// The edit-distance table kept whole, walked as the matcher's algorithm reads.
class FullTableMatcher : public Matcher {
public:
  FullTableMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& rules, float threshold)
      : Matcher(automaton, rules), threshold(threshold), result(new MatchingResult()) {}

  boost::shared_ptr<MatchingResult> match(const TokenizedSentence& sentence) override {
    words = sentence.elements;
    if (words.isEmpty()) return result;
    Column& root = table[automaton.getRoot()];
    root.resize(words.size() + 1);
    root[0].path.cost = 0.0f;
    for (int i = 0; i < words.size(); ++i) {
      const float cost = ApproximateMatcher::deletionCost(words[i]);
      root[i + 1].path.cost = root[i].path.cost + cost;
      root[i + 1].path.steps.push(AlignmentStep(AlignmentOp::Del, nullptr, words[i]->getText(), cost));
    }
    QList<DfaNode*> order = automaton.getSortedNodes();
    std::reverse(order.begin(), order.end());
    for (DfaNode* node : order) visit(node);
    return result;
  }

private:
  /// A cell's path, and its captures joined at each step.
  struct Cell {
    MatchPath path;
    MatchPath::Variables texts;
  };
  using Column = QVector<Cell>;

  void visit(DfaNode* node) {
    if (!node->isActive() || table.value(node).isEmpty()) return;
    Column column = table.value(node);
    for (const DfaLink& link : node->getLinks()) {
      if (link.getTarget() == node && link.getElement()) extend(Column(column), column, link);
    }
    const MatchPath& last = column.last().path;
    if (last.count > 0 && last.cost >= 0 && 1.0f - last.cost / float(last.count) > threshold) {
      EXPECT_EQ(capturedVariables(last), column.last().texts);
      addResult(result, node, last, last.cost / float(last.count));
    }
    for (const DfaLink& link : node->getLinks()) {
      DfaNode* target = link.getTarget();
      if (target != node && target && target->isActive() && link.getElement()) extend(column, table[target], link);
    }
  }

  void extend(const Column& source, Column& target, const DfaLink& link) {
    if (target.isEmpty()) target.resize(words.size() + 1);
    DlgElement* element = link.getElement();
    const float ins = ApproximateMatcher::insertionCost(element);
    const bool zero = ApproximateMatcher::resetsCost(element);
    relax(source[0], target[0], link, zero ? float(source[0].path.count + 2) : source[0].path.cost + ins,
          AlignmentStep(AlignmentOp::Ins, element, QString(), ins), true);
    for (int i = 0; i < words.size(); ++i) {
      const QString said = words[i]->getText();
      const float sub = ApproximateMatcher::substitutionCost(element, words[i]);
      const float del = ApproximateMatcher::deletionCost(words[i]);
      struct Way {
        const Cell* from;
        float cost;
        AlignmentStep step;
        bool counted;
      };
      Way best{&source[i], source[i].path.cost + sub,
               AlignmentStep(sub > 0 ? AlignmentOp::Sub : AlignmentOp::Match, element, said, sub), true};
      if (source[i + 1].path.cost + ins < best.cost)
        best = Way{&source[i + 1], source[i + 1].path.cost + ins, AlignmentStep(AlignmentOp::Ins, element, said, ins),
                   true};
      if (target[i].path.cost >= 0 && target[i].path.cost + del < best.cost)
        best = Way{&target[i], target[i].path.cost + del, AlignmentStep(AlignmentOp::Del, element, said, del), false};
      relax(*best.from, target[i + 1], link, zero ? float(best.from->path.count + 2) : best.cost, best.step,
            best.counted);
    }
  }

  void relax(const Cell& source, Cell& target, const DfaLink& link, float cost, const AlignmentStep& step,
             bool counted) {
    if (source.path.cost < 0 || (target.path.cost >= 0 && !(cost < target.path.cost))) return;
    DlgElement* element = link.getElement();
    Cell cell{source.path, source.texts};
    joinCaptures(cell, link.getEdge(), step.inputText());
    MatchPath& path = cell.path;
    path.node = link.getTarget();
    path.cost = cost;
    path.steps.push(step);
    if (counted && !element->isType(ElementKind::Open)) ++path.count;
    if (element->isType(ElementKind::Priority))
      path.priority = true;
    else if (element->isType(ElementKind::Exact))
      path.exact = true;
    else if (element->isType(ElementKind::Context))
      path.context = element->instantiate().getParameters().value(0);
    target = cell;
  }

  /// Joins the value to the texts of the capture numbers that apply to the edge, with a blank
  /// between words, as each step comes; stores the pieces in the cell's path.
  void joinCaptures(Cell& cell, const DfaEdge& edge, const QString& value) {
    const VariableHash tags = cell.path.captureTags(edge);
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it) {
      if (it.value() <= 0) continue;
      QString& text = cell.texts[it.key()][QString::number(int(it.value()))];
      text = text.isEmpty() || value.isEmpty() ? text + value : text + ' ' + value;
    }
    recordCaptures(cell.path, edge, value, true);
  }

  float threshold;
  QList<DlgElement*> words;
  QHash<DfaNode*, Column> table;
  boost::shared_ptr<MatchingResult> result;
};

/// Both matchers on the utterance: the same candidates, each with the same text and captures.
void expectSameResults(rztest::MatchFixture& model, const QString& utterance, float threshold) {
  SCOPED_TRACE(utterance.left(60).toStdString());
  const TokenizedSentence sentence = model.sentence(utterance);
  const boost::shared_ptr<MatchingResult> found = ApproximateMatcher(model.automaton(), model.rules, threshold).match(sentence);
  const boost::shared_ptr<MatchingResult> expected = FullTableMatcher(model.automaton(), model.rules, threshold).match(sentence);
  ASSERT_EQ(found->getCandidates(), expected->getCandidates());
  EXPECT_EQ(found->getTexts(), expected->getTexts());
  QList<Rule*> rules;
  expected->getRules(rules);
  for (Rule* rule : rules) EXPECT_EQ(found->getRuleVariables(rule), expected->getRuleVariables(rule));
  EXPECT_EQ(found->getContext(), expected->getContext());
}

TEST(EditDistanceDifferential, MatcherAgreesWithTheWholeTable) {
  for (int seed = 0; seed < rztest::PatternCount; ++seed) {
    rztest::Patterns patterns(seed);
    const rztest::Part pattern = patterns.pattern();
    rztest::MatchFixture model;
    for (auto it = rztest::Concepts.constBegin(); it != rztest::Concepts.constEnd(); ++it)
      model.defineConcept(it.key(), it.value());
    model.addRule(rztest::capturedRuleText(pattern));
    model.addRule("a big red c");
    for (int i = 0; i < 10; ++i) {
      QStringList words;
      for (int length = patterns.draw(1, 6); length > 0; --length)
        words << rztest::Words[patterns.draw(0, rztest::Words.size() - 1)];
      expectSameResults(model, words.join(' '), i % 2 ? 0.0f : 0.5f);
    }
  }
}

TEST(EditDistanceDifferential, LongUtterancesGiveTheWholeTablesResult) {
  rztest::MatchFixture model;
  model.defineConcept("colour", {"red", "dark red", "blue"});
  const int slot = model.addRule("say * now");
  model.addRule("hello there nice robot");
  // The concept resets every cost behind it to 2: the rule wins any utterance when all may file.
  const int colour = model.addRule("_~colour is _[ nice fine ] today");
  struct Case {
    int words;
    float threshold;
    int winner;  // -1: no candidate
  };
  // With a threshold that lets every rule through, no cell is dropped: the whole table is kept.
  const Case cases[] = {{100, 0.0f, -1}, {1000, 0.0f, -1}, {10000, 0.0f, -1}, {100, -200.0f, colour},
                        {1000, -2000.0f, colour}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    QStringList words{"hello", "there", "say"};
    for (int i = 3; i < c.words - 1; ++i) words << rztest::Words[i % rztest::Words.size()];
    words << "now";
    const QString utterance = words.join(' ');
    expectSameResults(model, utterance, c.threshold);
    const boost::shared_ptr<MatchingResult> result =
        ApproximateMatcher(model.automaton(), model.rules, c.threshold).match(model.sentence(utterance));
    EXPECT_EQ(result->getRuleId(), c.winner);
    if (c.winner >= 0) {
      EXPECT_TRUE(result->contains(model.rules->get(slot)));
    }
  }
}

/// A random rule of the scripts below: a short pattern, or one that reaches a concept (at its end,
/// where the reset cost leaves nothing to file, or with words after it), or a long run of words.
QString scriptRule(rztest::Patterns& draw, int shape) {
  auto words = [&](int count) {
    QStringList said;
    for (int i = 0; i < count; ++i) said << rztest::Words[draw.draw(0, 4)];
    return said.join(' ');
  };
  switch (shape) {
    case 0: return words(draw.draw(1, 2)) + " ~colour";
    case 1: return "~size " + words(draw.draw(1, 4));
    case 2: return words(1) + " { ~colour } " + words(draw.draw(1, 3));
    case 3: return words(draw.draw(12, 30));
    default: return rztest::capturedRuleText(draw.pattern());
  }
}

/// Random scripts of several rules, some reaching concepts and one much longer than the others,
/// against random utterances at thresholds from 0 to 0.9; `seeds` scripts from `firstSeed`.
void expectSameResultsOnScripts(int firstSeed, int seeds) {
  const float thresholds[] = {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    rztest::Patterns draw(1000 + seed);
    rztest::MatchFixture model;
    for (auto it = rztest::Concepts.constBegin(); it != rztest::Concepts.constEnd(); ++it)
      model.defineConcept(it.key(), it.value());
    for (int rules = draw.draw(2, 8); rules > 0; --rules) model.addRule(scriptRule(draw, draw.draw(0, 4)));
    if (seed % 2) model.addRule(scriptRule(draw, 3));
    for (const float threshold : thresholds) {
      QStringList words;
      for (int length = draw.draw(1, seed % 3 ? 8 : 40); length > 0; --length)
        words << rztest::Words[draw.draw(0, rztest::Words.size() - 1)];
      expectSameResults(model, words.join(' '), threshold);
    }
  }
}

TEST(EditDistanceDifferential, ScriptsWithConceptsAndOneLongRule) { expectSameResultsOnScripts(1000, 60); }

/// With a free insertion every word resets the cost as a concept does; with dearer slots and
/// cheaper deletions the cells a column keeps change.
TEST(EditDistanceDifferential, CostSettingsGiveTheWholeTablesResult) {
  struct Setting {
    float deletion, insertion, substitution, wildcard;
  };
  const Setting settings[] = {{1.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 2.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 0.0f}};
  for (const Setting& setting : settings) {
    ApproximateMatcher::setDeletionCost(setting.deletion);
    ApproximateMatcher::setInsertionCost(setting.insertion);
    ApproximateMatcher::setSubstitutionCost(setting.substitution);
    ApproximateMatcher::setWildcardCost(setting.wildcard);
    expectSameResultsOnScripts(2000, 20);
  }
  ApproximateMatcher::setDeletionCost(1.0f);
  ApproximateMatcher::setInsertionCost(1.0f);
  ApproximateMatcher::setSubstitutionCost(1.0f);
  ApproximateMatcher::setWildcardCost(0.0f);
}

/// Many rules whose concept ends them, and words after a concept: whatever reaches the concept.
TEST(EditDistanceDifferential, RulesReachingAConceptGiveTheWholeTablesResult) {
  rztest::MatchFixture model;
  model.defineConcept("k", {"bim", "bam"});
  for (int i = 0; i < 30; ++i) model.addRule("w" + QString::number(i) + " ~k");
  model.addRule("w3 ~k bim bim bim");
  model.addRule("~k w4 w5 w6");
  for (const float threshold : {0.0f, 0.3f, 0.5f, 0.9f}) {
    for (const QString& tail : {QString("bim"), QString("bim bim bim"), QString("w4 w5 w6 bim"), QString("bam w4 w5")}) {
      QStringList words;
      for (int i = 0; i < 30; ++i) words << "w" + QString::number(i);
      for (int i = 0; i < 20; ++i) words << tail;
      expectSameResults(model, words.join(' '), threshold);
      expectSameResults(model, "w3 " + tail, threshold);
    }
  }
}

/// Captured open slots and concepts over utterances of random words: the cells' captures grow
/// along whole stretches of the utterance (words taken, and words deleted after a captured
/// element).
TEST(EditDistanceDifferential, CapturedStretchesGiveTheWholeTablesTexts) {
  rztest::MatchFixture model;
  model.defineConcept("k", {"bim", "bam"});
  QStringList entries;
  for (int i = 0; i < 50; ++i) entries << "ent" + QString::number(i);
  model.defineConcept("big", entries);
  model.addRule("hop _*");
  model.addRule("_* zot");
  model.addRule("_* and _* or _*");
  model.addRule("_* a _* a _* a _* a _* z");
  model.addRule("_~k * ~k zot");
  model.addRule("_~big and _~big");
  rztest::Patterns draw(35);
  const QStringList pool = entries.mid(0, 5) + QStringList{"hop", "zot", "and", "or", "a", "z", "bim", "bam", "dax"};
  for (const int length : {10, 40, 300}) {
    for (const float threshold : {0.5f, 0.0f, -1000.0f}) {
      QStringList words;
      for (int i = 0; i < length; ++i) words << pool[draw.draw(0, pool.size() - 1)];
      expectSameResults(model, words.join(' '), threshold);
    }
  }
}

}  // namespace
