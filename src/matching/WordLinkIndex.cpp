// The word links of a node by folded text.
#include "matching/WordLinkIndex.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"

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

void WordLinkIndex::candidates(const DfaNode* node, const DlgElement* token, QVector<int>& links) {
  const NodeLinks& known = xLinksOf(node);
  links += known.others;
  if (token) {
    const QString folded = token->getText().toCaseFolded();
    links += known.words.value(folded);
    if (folded.length() > shortWordLength + 1) {
      for (const QString& shorter : {folded.mid(1), folded.left(folded.length() - 1)}) {
        for (int index : known.words.value(shorter)) {
          if (node->getLink(index).getElement()->getText().length() > shortWordLength) links.append(index);
        }
      }
    }
  }
  std::sort(links.begin(), links.end());
  links.erase(std::unique(links.begin(), links.end()), links.end());
}

}  // namespace Dialog
}  // namespace RZ
