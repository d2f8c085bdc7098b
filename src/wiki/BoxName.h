// The name of a template, gathered word by word as the page walk reads it, with the infobox marks
// taken out. After each word that holds "Infobox", every "Infobox_" and then every "Infobox" is
// taken out of the whole name, one pass each; a mark that a pass joins from the pieces on both
// sides of a removal stays until the next such word takes it out.
//
// Done literally, each word holding the mark costs the length of the whole name, and marks nested
// in one another ("InfInfoboxobox", then "Infobox" words peeling one level each) make a name of
// many words cost its square. The one idea that keeps it linear: after a pass, a mark can only lie
// across a junction that the pass made (anything else was there before the pass and was taken
// out), or reach into the words added since. So a pass looks only at those places, and the name is
// a list of linked characters, so that taking a mark out of its middle costs the mark's length.
#pragma once

#include <QChar>
#include <QString>
#include <vector>

namespace RZ {
namespace Dialog {

class BoxName {
public:
  /// An empty name.
  BoxName();

  /// Appends `word` to the name; when the word holds "Infobox", takes every "Infobox_" and then
  /// every "Infobox" out of the whole name, one pass each. Answers whether the word held it.
  bool append(const QString& word);
  /// The name as it stands.
  QString text() const;

private:
  /// Takes out every occurrence of `mark` that lies across one of `junctions` (each the node
  /// before a junction) or reaches the words added since the last removal; answers the junctions
  /// its removals made.
  std::vector<int> removeAll(const QString& mark, const std::vector<int>& junctions);
  /// Adds to `found` each node where `mark` begins, trying `count` nodes from `from` on (all
  /// the rest when `count` is negative).
  void findFrom(int from, int count, const QString& mark, std::vector<int>& found) const;
  /// True when `mark` begins at `node`.
  bool startsAt(int node, const QString& mark) const;
  /// Unlinks the characters of `mark` beginning at `node`; answers the node before them.
  int unlink(int node, const QString& mark);
  /// `node` when it is still in the name, else the nearest node before it that is (maybe the head).
  int liveAtOrBefore(int node);
  /// The node `steps` characters before `node`, or the first character when there are fewer.
  int back(int node, int steps) const;

  std::vector<QChar> characters;  // node -> its character; node 0 is the head, holding none
  std::vector<int> next;          // node -> the next node in the name; the last links to the head
  std::vector<int> previous;      // node -> the node before; kept as it was when a node is unlinked
  std::vector<bool> unlinked;     // node -> taken out of the name
  std::vector<int> junctions;     // nodes before the junctions the last removal made
  int unseen;                     // first node appended since the last removal; nodes after it too
};

}  // namespace Dialog
}  // namespace RZ
