// The links of one automaton node filed by the word they may take, so that a matcher finds the
// few word links an input word concerns without trying every link of a node that has thousands
// (a concept of many values, every rule's next word at the root). Word links are filed by their
// case-folded written text and by their phonetic form; every other link is listed apart, as it
// may take anything. A node builds its table on first use and keeps it until its links change
// (DfaNode::getLinkTable), so the table lives as long as the automaton and is shared by every copy
// of it; it depends on the elements of the links only, never on which rules are active.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <vector>

namespace RZ {
namespace Dialog {

class DfaLink;
class DfaNode;

class DfaLinkTable {
public:
  /// Files the links by their elements; the links themselves are not kept.
  explicit DfaLinkTable(const std::vector<DfaLink>& links);

  /// The indexes of the word links whose case-folded text is `folded`, ascending; empty when none.
  const QVector<int>& wordLinks(const QString& folded) const;
  /// The case-folded texts of the word links, each with its link indexes, ascending.
  const QHash<QString, QVector<int>>& wordsByText() const { return byText; }
  /// The indexes of the word links whose phonetic form is `key`, ascending; empty when none.
  const QVector<int>& soundLinks(const QString& key) const;
  /// The lengths of the phonetic forms of the word links, each once, ascending.
  const QVector<int>& soundLengths() const { return lengths; }
  /// The indexes of the links that are not plain words (no element, concepts, slots, markers),
  /// ascending.
  const QVector<int>& otherLinks() const { return others; }
  /// The nodes the word links lead to, each once, in the order of their first link.
  const std::vector<const DfaNode*>& wordTargets() const { return targets; }

private:
  QHash<QString, QVector<int>> byText;   // word link indexes by folded text, ascending
  QHash<QString, QVector<int>> bySound;  // word link indexes by phonetic form, ascending
  QVector<int> lengths;                  // the lengths of the keys of `bySound`, ascending
  QVector<int> others;                   // indexes of the links that are not plain words
  std::vector<const DfaNode*> targets;   // the nodes the word links lead to, each once
};

}  // namespace Dialog
}  // namespace RZ
