// Filing a node's links by word.
#include "core/automata/DfaLinkTable.h"

#include "core/automata/DfaLink.h"
#include "core/elements/DlgWord.h"

#include <QSet>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {
// The empty list that the look-ups return for an absent key, so they can hand out a reference
// without inserting anything.
const QVector<int> noLinks;
}  // namespace

DfaLinkTable::DfaLinkTable(const std::vector<DfaLink>& links) {
  byText.reserve(int(links.size()));
  bySound.reserve(int(links.size()));
  QSet<const DfaNode*> reached;
  for (int i = 0; i < int(links.size()); ++i) {
    const DlgElement* element = links[std::size_t(i)].getElement();
    // A link is filed as a word only when its element is a DlgWord that also reports the Word
    // kind. A null element fails the cast, so it goes to `others` like concepts and slots.
    const DlgWord* word = dynamic_cast<const DlgWord*>(element);
    if (!word || !word->isType(ElementKind::Word)) {
      others.append(i);
      continue;
    }
    const DfaNode* target = links[std::size_t(i)].getTarget();
    // The `reached` set keeps each target once, in the order of its first word link.
    if (!reached.contains(target)) {
      reached.insert(target);
      targets.push_back(target);
    }
    // Indexes are appended in loop order, so every list stays ascending.
    byText[word->getText().toCaseFolded()].append(i);
    const QString key = word->getPhonetic();
    QVector<int>& sounding = bySound[key];
    // A length is noted only for a key not seen before. For example, three distinct keys of
    // lengths 4, 2 and 4 give 4, 2, 4, which the sort and unique below reduce to 2, 4.
    if (sounding.isEmpty()) lengths.append(key.length());
    sounding.append(i);
  }
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
}

const QVector<int>& DfaLinkTable::wordLinks(const QString& folded) const {
  const auto found = byText.constFind(folded);
  // constFind leaves the hash unchanged, whereas operator[] would insert an empty entry for the
  // missing key.
  return found == byText.constEnd() ? noLinks : found.value();
}

const QVector<int>& DfaLinkTable::soundLinks(const QString& key) const {
  const auto found = bySound.constFind(key);
  return found == bySound.constEnd() ? noLinks : found.value();
}

}  // namespace Dialog
}  // namespace RZ
