// The word links of a node by folded text or phonetic key, and the input positions they may take.
#include "matching/WordLinkIndex.h"

#include "core/automata/DfaLinkTable.h"
#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"

#include <QStringList>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {

/// Words up to this length take only themselves; longer ones also a token one character longer.
const int shortWordLength = 3;

/// A token is rare when said at most once in this many input elements.
const int rareTokenShare = 16;

/// The token without its first or last character, when a word of more than three characters may
/// take it; none for shorter tokens.
QStringList shortenedForms(const QString& folded) {
  if (folded.length() <= shortWordLength + 1) return {};
  return {folded.mid(1), folded.left(folded.length() - 1)};
}

/// True when the node's link at the index is a word long enough to take a token one character
/// longer.
bool takesLongerTokens(const DfaNode* node, int index) {
  return node->getLink(index).getElement()->getText().length() > shortWordLength;
}

/// Sorts the indexes and drops repeats.
void sortOnce(QVector<int>& indexes) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
}

}  // namespace

void WordLinkIndex::candidates(const DfaNode* node, const DlgElement* token, QVector<int>& links) {
  const DfaLinkTable& table = node->getLinkTable();
  links += table.otherLinks();
  if (token) {
    const QString folded = token->getText().toCaseFolded();
    links += table.wordLinks(folded);
    for (const QString& shorter : shortenedForms(folded)) {
      for (int index : table.wordLinks(shorter)) {
        if (takesLongerTokens(node, index)) links.append(index);
      }
    }
  }
  sortOnce(links);
}

void WordLinkIndex::soundCandidates(const DfaNode* node, const QString& key, QVector<int>& links) {
  const DfaLinkTable& table = node->getLinkTable();
  links += table.otherLinks();
  for (int length : table.soundLengths()) {
    if (length > key.length()) break;
    links += table.soundLinks(key.left(length));
  }
  sortOnce(links);
}

const QVector<int>& WordLinkIndex::otherLinks(const DfaNode* node) { return node->getLinkTable().otherLinks(); }

void WordLinkIndex::xReadInput(const QList<DlgElement*>& input) {
  inputRead = true;
  for (int position = 0; position < input.size(); ++position) {
    const QString folded = input[position]->getText().toCaseFolded();
    exact[folded].append(position);
    tokens.insert(folded);
    for (const QString& shorter : shortenedForms(folded)) {
      shortened[shorter].append(position);
      tokens.insert(shorter);
    }
  }
  rareAfter.assign(std::size_t(input.size()) + 1, 0);
  for (const QVector<int>& positions : exact) {
    if (positions.size() * rareTokenShare > input.size()) continue;
    for (int position : positions) rareAfter[std::size_t(position)] = 1;
  }
  for (int position = input.size() - 1; position >= 0; --position)
    rareAfter[std::size_t(position)] += rareAfter[std::size_t(position) + 1];
}

const QVector<int>& WordLinkIndex::xWordPositionsOf(const DfaNode* node) {
  auto found = wordPositions.constFind(node);
  if (found != wordPositions.constEnd()) return found.value();
  QVector<int>& positions = wordPositions[node];
  const DfaLinkTable& table = node->getLinkTable();
  // The texts both the node and the input have: read from the smaller side, so that neither a
  // node of many words nor a long input is gone through at every node.
  const QHash<QString, QVector<int>>& words = table.wordsByText();
  if (words.size() <= tokens.size()) {
    for (auto word = words.constBegin(); word != words.constEnd(); ++word)
      xAddPositionsOf(node, table, word.key(), positions);
  } else {
    for (const QString& token : tokens) {
      if (words.contains(token)) xAddPositionsOf(node, table, token, positions);
    }
  }
  sortOnce(positions);
  return positions;
}

void WordLinkIndex::xAddPositionsOf(const DfaNode* node, const DfaLinkTable& table, const QString& folded,
                                    QVector<int>& positions) const {
  positions += exact.value(folded);
  const QVector<int>& links = table.wordLinks(folded);
  if (std::any_of(links.begin(), links.end(), [&](int index) { return takesLongerTokens(node, index); }))
    positions += shortened.value(folded);
}

bool WordLinkIndex::mayTakeAny(const DfaNode* node, int index, const QList<DlgElement*>& input) {
  int said = 0;
  bool longer = false;
  return !xWordLink(node, index, input, said, longer) || said > 0 || longer;
}

bool WordLinkIndex::takesRareWords(const DfaNode* node, int index, const QList<DlgElement*>& input) {
  int said = 0;
  bool longer = false;
  return xWordLink(node, index, input, said, longer) && !longer && said * rareTokenShare <= input.size();
}

bool WordLinkIndex::xWordLink(const DfaNode* node, int index, const QList<DlgElement*>& input, int& said,
                              bool& longer) {
  if (!inputRead) xReadInput(input);
  if (!xIsWordLink(node, index)) return false;
  const QString folded = node->getLink(index).getElement()->getText().toCaseFolded();
  said = exact.value(folded).size();
  longer = takesLongerTokens(node, index) && shortened.contains(folded);
  return true;
}

bool WordLinkIndex::xIsWordLink(const DfaNode* node, int index) {
  const QVector<int>& others = otherLinks(node);
  return !std::binary_search(others.begin(), others.end(), index);
}

QVector<int> WordLinkIndex::linkPositions(const DfaNode* node, int index, const QList<DlgElement*>& input) {
  int said = 0;
  bool longer = false;
  if (!xWordLink(node, index, input, said, longer)) return {};
  const QString folded = node->getLink(index).getElement()->getText().toCaseFolded();
  QVector<int> positions = exact.value(folded);
  if (longer) {
    positions += shortened.value(folded);
    sortOnce(positions);
  }
  return positions;
}

int WordLinkIndex::latestStart(const DfaNode* node, int index, const QList<DlgElement*>& input, int after) {
  if (!xIsWordLink(node, index)) return after;
  const QVector<int> positions = linkPositions(node, index, input);
  auto next = std::lower_bound(positions.begin(), positions.end(), after);
  return next == positions.begin() ? -1 : *(next - 1);
}

int WordLinkIndex::rareWordsFrom(int from, const QList<DlgElement*>& input) {
  if (!inputRead) xReadInput(input);
  return rareAfter[std::size_t(std::clamp(from, 0, int(rareAfter.size()) - 1))];
}

int WordLinkIndex::nextWordPosition(const DfaNode* node, const QList<DlgElement*>& input, int from) {
  const QVector<int>& positions = positionsOf(node, input);
  auto next = std::lower_bound(positions.begin(), positions.end(), from);
  return next == positions.end() ? -1 : *next;
}

const QVector<int>& WordLinkIndex::positionsOf(const DfaNode* node, const QList<DlgElement*>& input) {
  if (!inputRead) xReadInput(input);
  return xWordPositionsOf(node);
}

}  // namespace Dialog
}  // namespace RZ
