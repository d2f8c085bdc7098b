// The word links of a node by folded text.
#include "matching/WordLinkIndex.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"

#include <QStringList>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {
/// Words up to this length take only themselves; longer ones also a token one character longer.
const int shortWordLength = 3;
}  // namespace

const WordLinkIndex::NodeLinks& WordLinkIndex::xLinksOf(const DfaNode* node) {
  auto found = nodes.constFind(node);
  if (found != nodes.constEnd()) return found.value();
  NodeLinks& links = nodes[node];
  for (int i = 0; i < node->getLinkCount(); ++i) {
    const DlgElement* element = node->getLink(i).getElement();
    if (element && element->isType(ElementKind::Word))
      links.words[element->getText().toCaseFolded()].append(i);
    else
      links.others.append(i);
  }
  return links;
}

/// The token without its first or last character, when a word of more than three characters may
/// take it; none for shorter tokens.
QStringList shortenedForms(const QString& folded) {
  if (folded.length() <= shortWordLength + 1) return {};
  return {folded.mid(1), folded.left(folded.length() - 1)};
}

void WordLinkIndex::candidates(const DfaNode* node, const DlgElement* token, QVector<int>& links) {
  const NodeLinks& known = xLinksOf(node);
  links += known.others;
  if (token) {
    const QString folded = token->getText().toCaseFolded();
    links += known.words.value(folded);
    for (const QString& shorter : shortenedForms(folded)) {
      for (int index : known.words.value(shorter)) {
        if (node->getLink(index).getElement()->getText().length() > shortWordLength) links.append(index);
      }
    }
  }
  std::sort(links.begin(), links.end());
  links.erase(std::unique(links.begin(), links.end()), links.end());
}

const QVector<int>& WordLinkIndex::otherLinks(const DfaNode* node) { return xLinksOf(node).others; }

void WordLinkIndex::xReadInput(const QList<DlgElement*>& input) {
  inputRead = true;
  for (int position = 0; position < input.size(); ++position) {
    const QString folded = input[position]->getText().toCaseFolded();
    exact[folded].append(position);
    for (const QString& shorter : shortenedForms(folded)) shortened[shorter].append(position);
  }
}

const QVector<int>& WordLinkIndex::xWordPositionsOf(const DfaNode* node) {
  auto found = wordPositions.constFind(node);
  if (found != wordPositions.constEnd()) return found.value();
  QVector<int>& positions = wordPositions[node];
  const NodeLinks& links = xLinksOf(node);
  for (auto word = links.words.constBegin(); word != links.words.constEnd(); ++word) {
    positions += exact.value(word.key());
    for (int index : word.value()) {
      if (node->getLink(index).getElement()->getText().length() > shortWordLength) {
        positions += shortened.value(word.key());
        break;
      }
    }
  }
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

int WordLinkIndex::nextWordPosition(const DfaNode* node, const QList<DlgElement*>& input, int from) {
  if (!inputRead) xReadInput(input);
  const QVector<int>& positions = xWordPositionsOf(node);
  auto next = std::lower_bound(positions.begin(), positions.end(), from);
  return next == positions.end() ? -1 : *next;
}

}  // namespace Dialog
}  // namespace RZ
