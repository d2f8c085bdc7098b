// The edit-distance matcher against a slow reference that keeps the whole table: a full column of
// n + 1 cells for every node, every cell relaxed, none dropped. The reference walks the
// automaton as first written: breadth first, each node at its visit extending the columns of its
// targets in link order, a cell keeping the first path that gives its cost, terminals filing at
// their visit; what reaches a column after its node's visit is lost, and the reference counts it.
// Where nothing is lost the matcher must give exactly that walk's result: the same candidates
// filed in the same order, with the same scores, captures, texts, word counts, flags and
// context. Where something is lost the matcher carries it, and is held to the same table walked
// in topological order, each node taking its sources in breadth-first order. The reference also
// keeps every cell's captured texts joined as it goes, word after word, and checks them against
// the texts the cell's pieces make when it is filed.
#include "matching/MatchFixture.h"

#include "core/automata/DfaLink.h"
#include "core/automata/DfaNode.h"
#include "core/automata/DfaVisitor.h"
#include "core/elements/DlgElement.h"
#include "matching/ApproximateMatcher.h"
#include "matching/RandomPatterns.h"

#include <QHash>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <limits>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

/// How the reference walks the table.
enum class Walk {
  BreadthFirst,  // as first written; what reaches a visited node is lost
  Topological,   // a node after all its sources, taken in breadth-first order; files breadth first
  DepthFirst,    // in reverse depth-first post-order, sources taken and terminals filed in that
                 // order: the order the matcher kept before, for the tally of rows it changes
};

/// The edit-distance table kept whole, walked as the matcher's algorithm reads.
class FullTableMatcher : public Matcher {
public:
  FullTableMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& rules, float threshold, Walk walk)
      : Matcher(automaton, rules), threshold(threshold), walk(walk), lostCells(0), result(new MatchingResult()) {}

  boost::shared_ptr<MatchingResult> match(const TokenizedSentence& sentence) override {
    words = sentence.elements;
    if (words.isEmpty()) return result;
    planWalk();
    Column& root = table[automaton.getRoot()];
    root.resize(words.size() + 1);
    root[0].path.cost = 0.0f;
    for (int i = 0; i < words.size(); ++i) {
      const float cost = ApproximateMatcher::deletionCost(words[i]);
      root[i + 1].path.cost = root[i].path.cost + cost;
      root[i + 1].path.steps.push(AlignmentStep(AlignmentOp::Del, nullptr, words[i]->getText(), cost));
    }
    for (DfaNode* node : order) visit(node);
    tryLateArrivals();
    QList<DfaNode*> filing = order;
    std::stable_sort(filing.begin(), filing.end(), [&](DfaNode* a, DfaNode* b) { return rank[a] < rank[b]; });
    for (DfaNode* node : filing) {
      if (finals.contains(node)) addResult(result, node, finals[node], finals[node].cost / float(finals[node].count));
    }
    return result;
  }

  /// The cells that links from nodes visited after their target changed in the target's column:
  /// what a breadth-first walk loses.
  int lost() const { return lostCells; }

private:
  /// A cell's path, and its captures joined at each step.
  struct Cell {
    MatchPath path;
    MatchPath::Variables texts;
  };
  using Column = QVector<Cell>;
  /// A link into a node, from another node.
  struct Arrival {
    DfaNode* source;
    const DfaLink* link;
  };

  /// Numbers the nodes breadth first, orders the visits, and lists each node's arrivals by the
  /// rank of their sources, then link order.
  void planWalk() {
    struct Lister : DfaVisitor {
      void visit(DfaNode* node) override { nodes << node; }
      QList<DfaNode*> nodes;
    } breadthFirst;
    automaton.visitBreadthFirst(breadthFirst);
    order = breadthFirst.nodes;
    if (walk != Walk::BreadthFirst) {
      order = automaton.getSortedNodes();
      std::reverse(order.begin(), order.end());
    }
    const QList<DfaNode*>& ranked = walk == Walk::DepthFirst ? order : breadthFirst.nodes;
    for (int i = 0; i < ranked.size(); ++i) rank[ranked[i]] = i;
    for (int i = 0; i < order.size(); ++i) position[order[i]] = i;
    for (DfaNode* node : breadthFirst.nodes) {
      for (const DfaLink& link : node->getLinks()) {
        DfaNode* target = link.getTarget();
        if (target != node && target && target->isActive() && link.getElement()) arrivals[target] << Arrival{node, &link};
      }
    }
    for (QList<Arrival>& into : arrivals) {
      std::stable_sort(into.begin(), into.end(), [&](const Arrival& a, const Arrival& b) { return rank[a.source] < rank[b.source]; });
    }
  }

  /// The node's column: what its sources of lower rank bring, extended over its self-loops;
  /// then what its sources of higher rank visited before it bring, extended over the self-loops
  /// from the cells it changed. Its last cell is kept for filing when low enough.
  void visit(DfaNode* node) {
    if (!node->isActive()) return;
    Column& column = table[node];
    for (const Arrival& arrival : arrivals.value(node)) {
      if (rank[arrival.source] < rank[node] && position[arrival.source] < position[node]) take(arrival, column);
    }
    if (!column.isEmpty()) extendSelfLoops(node, column, Column());
    const Column beforeLate = column;
    for (const Arrival& arrival : arrivals.value(node)) {
      if (rank[arrival.source] > rank[node] && position[arrival.source] < position[node]) take(arrival, column);
    }
    if (isChanged(column, beforeLate)) extendSelfLoops(node, column, beforeLate);
    if (column.isEmpty()) return;
    const MatchPath& last = column.last().path;
    if (last.count > 0 && last.cost >= 0 && 1.0f - last.cost / float(last.count) > threshold) {
      EXPECT_EQ(capturedVariables(last), column.last().texts);
      finals[node] = last;
    }
  }

  /// Relaxes the column with what the link brings from its source's column, if it has one.
  int take(const Arrival& arrival, Column& column) {
    const Column source = table.value(arrival.source);
    return source.isEmpty() ? 0 : extend(source, column, *arrival.link);
  }

  /// Extends the column over each self-loop of the node in link order: from every cell when
  /// `since` is empty, else from the cells cheaper than they were in `since`.
  void extendSelfLoops(DfaNode* node, Column& column, const Column& since) {
    for (const DfaLink& link : node->getLinks()) {
      if (link.getTarget() != node || !link.getElement()) continue;
      Column source = column;
      for (int i = 0; i < since.size() && i < source.size(); ++i) {
        if (!isCheaper(source[i], since[i])) source[i] = Cell();
      }
      extend(source, column, link);
    }
  }

  static bool isCheaper(const Cell& cell, const Cell& than) {
    return cell.path.cost >= 0 && (than.path.cost < 0 || cell.path.cost < than.path.cost);
  }

  static bool isChanged(const Column& column, const Column& since) {
    for (int i = 0; i < column.size(); ++i) {
      if (i >= since.size() ? column[i].path.cost >= 0 : isCheaper(column[i], since[i])) return true;
    }
    return false;
  }

  /// What the sources visited after a node bring to its column once it is visited, counted where
  /// it changes a cell.
  void tryLateArrivals() {
    for (auto it = arrivals.constBegin(); it != arrivals.constEnd(); ++it) {
      for (const Arrival& arrival : it.value()) {
        if (position[arrival.source] > position[it.key()]) lostCells += take(arrival, table[it.key()]);
      }
    }
  }

  /// Relaxes the target column with the source column taken one link further (an unreached cell
  /// of either costs infinitely much); answers the cells changed.
  int extend(const Column& source, Column& target, const DfaLink& link) {
    if (target.isEmpty()) target.resize(words.size() + 1);
    DlgElement* element = link.getElement();
    const float ins = ApproximateMatcher::insertionCost(element);
    const bool zero = ApproximateMatcher::resetsCost(element);
    int changed = relax(source[0], target[0], link, zero ? float(source[0].path.count + 2) : source[0].path.cost + ins,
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
      Way best{&source[i], costOf(source[i]) + sub,
               AlignmentStep(sub > 0 ? AlignmentOp::Sub : AlignmentOp::Match, element, said, sub), true};
      if (costOf(source[i + 1]) + ins < best.cost)
        best = Way{&source[i + 1], costOf(source[i + 1]) + ins, AlignmentStep(AlignmentOp::Ins, element, said, ins),
                   true};
      if (costOf(target[i]) + del < best.cost)
        best = Way{&target[i], costOf(target[i]) + del, AlignmentStep(AlignmentOp::Del, element, said, del), false};
      if (best.from->path.cost < 0) continue;
      changed += relax(*best.from, target[i + 1], link, zero ? float(best.from->path.count + 2) : best.cost, best.step,
                       best.counted);
    }
    return changed;
  }

  static float costOf(const Cell& cell) {
    return cell.path.cost < 0 ? std::numeric_limits<float>::infinity() : cell.path.cost;
  }

  bool relax(const Cell& source, Cell& target, const DfaLink& link, float cost, const AlignmentStep& step,
             bool counted) {
    if (source.path.cost < 0 || (target.path.cost >= 0 && !(cost < target.path.cost))) return false;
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
    return true;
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
  Walk walk;
  int lostCells;
  QList<DlgElement*> words;
  QList<DfaNode*> order;                   // the nodes in the order visited
  QHash<DfaNode*, int> position;           // per node, its place in `order`
  QHash<DfaNode*, int> rank;               // per node, its place in the order sources are taken
                                           // and terminals filed
  QHash<DfaNode*, QList<Arrival>> arrivals;  // per node, the links into it, by rank of source
  QHash<DfaNode*, Column> table;
  QHash<DfaNode*, MatchPath> finals;       // per node, its last cell when low enough to file
  boost::shared_ptr<MatchingResult> result;
};

/// Everything a result holds, written out: the candidates in filing order under each priority
/// and score, then per listed rule its captures (sorted by name), text, word count, flag and
/// context.
QString written(const boost::shared_ptr<MatchingResult>& result) {
  QString text;
  const MatchingResult::Candidates candidates = result->getCandidates();
  for (auto priority = candidates.cbegin(); priority != candidates.cend(); ++priority) {
    for (auto score = priority.value().cbegin(); score != priority.value().cend(); ++score) {
      text += QString("priority %1 score %2:").arg(-priority.key()).arg(double(score.key()), 0, 'g', 9);
      for (Rule* rule : score.value()) text += ' ' + QString::number(rule->getId());
      text += '\n';
    }
  }
  QList<Rule*> rules;
  result->getRules(rules);
  for (Rule* rule : rules) {
    const MatchingResult::Variables variables = result->getRuleVariables(rule);
    QStringList names = variables.keys();
    names.sort();
    text += QString("rule %1:").arg(rule->getId());
    for (const QString& name : names) text += ' ' + name + '=' + variables[name];
    text += QString(" | %1 | words %2 | flagged %3 | context %4\n")
                .arg(result->getRuleText(rule))
                .arg(result->getRuleWordCount(rule))
                .arg(result->isRuleFlagged(rule))
                .arg(result->getRuleContext(rule));
  }
  return text;
}

/// What the comparisons saw: rows held to the breadth-first walk, rows set aside from it (it
/// lost an arrival) and held to the topological one, and, among the first, the rows where the
/// order the matcher kept before gives another result.
struct Tally {
  int compared = 0;
  int setAside = 0;
  int changedByOrder = 0;
};

/// The result of the reference walked so.
boost::shared_ptr<MatchingResult> reference(rztest::MatchFixture& model, const TokenizedSentence& sentence,
                                            float threshold, Walk walk, int* lost = nullptr) {
  FullTableMatcher matcher(model.automaton(), model.rules, threshold, walk);
  const boost::shared_ptr<MatchingResult> found = matcher.match(sentence);
  if (lost) *lost = matcher.lost();
  return found;
}

/// The matcher gives the breadth-first walk's result where that walk loses nothing, else the
/// topological walk's.
void expectSameResults(rztest::MatchFixture& model, const QString& utterance, float threshold, Tally* tally = nullptr) {
  SCOPED_TRACE(utterance.left(60).toStdString());
  const TokenizedSentence sentence = model.sentence(utterance);
  const QString found = written(ApproximateMatcher(model.automaton(), model.rules, threshold).match(sentence));
  int lost = 0;
  const QString firstWritten = written(reference(model, sentence, threshold, Walk::BreadthFirst, &lost));
  if (lost == 0) {
    EXPECT_EQ(found, firstWritten);
  } else {
    EXPECT_EQ(found, written(reference(model, sentence, threshold, Walk::Topological)));
  }
  if (!tally) return;
  if (lost > 0) {
    ++tally->setAside;
    return;
  }
  ++tally->compared;
  if (written(reference(model, sentence, threshold, Walk::DepthFirst)) != firstWritten) ++tally->changedByOrder;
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

Tally expectSameResultsOnTiedScripts(int firstSeed, int seeds);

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
    expectSameResultsOnTiedScripts(600, 30);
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

/// One part of a rule of the scripts with ties: few words said often, alternatives of equal
/// length or of equal cost (a slot between two words against three words), slots captured or not,
/// optional words, a captured choice, a concept.
QString tiedPart(rztest::Patterns& draw) {
  const QStringList vocabulary{"a", "b", "c", "d"};
  auto run = [&](int length) { return draw.words(vocabulary, length).join(' '); };
  switch (draw.draw(0, 11)) {
    case 0: return "*";
    case 1: return "_*";
    case 2: {
      const int length = draw.draw(1, 3);
      return "[ ( " + run(length) + " ) ( " + run(length) + " ) ]";
    }
    case 3: return "_[ " + run(1) + " " + run(1) + " ]";
    case 4: return "{ " + run(draw.draw(1, 2)) + " }";
    case 5: return "[ ( " + run(1) + " * " + run(1) + " ) ( " + run(3) + " ) ]";
    case 6: return "_~size";
    default: return run(1);
  }
}

/// A script of two to six such rules, one in eight behind a low-priority marker; answers the
/// rules, one a line.
QString addTiedScript(rztest::MatchFixture& model, rztest::Patterns& draw) {
  for (auto it = rztest::Concepts.constBegin(); it != rztest::Concepts.constEnd(); ++it)
    model.defineConcept(it.key(), it.value());
  QString script;
  for (int rules = draw.draw(2, 6); rules > 0; --rules) {
    QStringList parts;
    if (draw.draw(0, 7) == 0) parts << "!priority";
    for (int i = draw.draw(1, 4); i > 0; --i) parts << tiedPart(draw);
    script += QString("\n%1: ").arg(model.addRule(parts.join(' '))) + parts.join(' ');
  }
  return script;
}

/// `seeds` scripts with ties from `firstSeed`, each against random utterances of their words at
/// thresholds 0, 0.3 and 0.5; answers the tally.
Tally expectSameResultsOnTiedScripts(int firstSeed, int seeds) {
  const QStringList said{"a", "b", "c", "d", "a", "b", "zz", "big"};
  Tally tally;
  for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    rztest::Patterns draw(5000 + seed);
    rztest::MatchFixture model;
    SCOPED_TRACE(addTiedScript(model, draw).toStdString());
    for (const float threshold : {0.0f, 0.3f, 0.5f}) {
      for (int i = 0; i < 4; ++i) expectSameResults(model, draw.words(said, draw.draw(1, 7)).join(' '), threshold, &tally);
    }
  }
  return tally;
}

/// Most rows lose nothing breadth first, and the order the matcher kept before changes a share of
/// them: the comparison sees which path wins a tie and in which order rules are filed.
void expectTiesSeen(const Tally& tally) {
  ::testing::Test::RecordProperty("compared", tally.compared);
  ::testing::Test::RecordProperty("setAside", tally.setAside);
  ::testing::Test::RecordProperty("changedByOrder", tally.changedByOrder);
  EXPECT_GT(tally.compared, 2 * tally.setAside);
  EXPECT_GT(tally.changedByOrder * 25, tally.compared);
}

TEST(EditDistanceDifferential, TiedScriptsGiveTheBreadthFirstWalksResult1) {
  expectTiesSeen(expectSameResultsOnTiedScripts(0, 150));
}
TEST(EditDistanceDifferential, TiedScriptsGiveTheBreadthFirstWalksResult2) {
  expectTiesSeen(expectSameResultsOnTiedScripts(150, 150));
}
TEST(EditDistanceDifferential, TiedScriptsGiveTheBreadthFirstWalksResult3) {
  expectTiesSeen(expectSameResultsOnTiedScripts(300, 150));
}
TEST(EditDistanceDifferential, TiedScriptsGiveTheBreadthFirstWalksResult4) {
  expectTiesSeen(expectSameResultsOnTiedScripts(450, 150));
}

}  // namespace
