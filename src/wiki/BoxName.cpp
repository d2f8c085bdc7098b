// A pass first finds every mark where one may lie, then unlinks them all: a mark that an unlinking
// joins must wait for the next pass, as in a removal over the whole name. The marks cannot overlap
// one another (no mark begins with its own end), so the marks found are taken out in any order.
#include "wiki/BoxName.h"

#include <QLatin1String>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {

/// The mark of an infobox's template name, taken out of the box's name.
const QLatin1String BoxMark("Infobox");
/// The same mark joined to the next word, taken out first.
const QLatin1String JoinedBoxMark("Infobox_");

/// The node that starts and ends the list of characters.
constexpr int Head = 0;

}  // namespace

BoxName::BoxName() : characters(1), next(1, Head), previous(1, Head), unlinked(1, false), unseen(1) {}

bool BoxName::append(const QString& word) {
  for (const QChar c : word) {
    const int node = static_cast<int>(characters.size());
    const int last = previous[Head];
    characters.push_back(c);
    next.push_back(Head);
    previous.push_back(last);
    unlinked.push_back(false);
    next[last] = node;
    previous[Head] = node;
  }
  if (!word.contains(BoxMark)) return false;
  std::vector<int> around = junctions;
  const std::vector<int> joined = removeAll(JoinedBoxMark, around);
  around.insert(around.end(), joined.begin(), joined.end());
  junctions = removeAll(BoxMark, around);
  unseen = static_cast<int>(characters.size());
  return true;
}

QString BoxName::text() const {
  QString name;
  for (int node = next[Head]; node != Head; node = next[node]) name += characters[node];
  return name;
}

std::vector<int> BoxName::removeAll(const QString& mark, const std::vector<int>& around) {
  const int reach = mark.size() - 1;
  std::vector<int> found;
  for (const int junction : around) {
    const int before = liveAtOrBefore(junction);
    // A mark across the junction begins at most `reach` characters before it. Nothing is ever
    // joined in front of the first character.
    if (before != Head) findFrom(back(before, reach), reach + 1, mark, found);
  }
  findFrom(back(liveAtOrBefore(unseen), reach), -1, mark, found);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<int> made;
  made.reserve(found.size());
  for (const int start : found) made.push_back(unlink(start, mark));
  return made;
}

void BoxName::findFrom(int from, int count, const QString& mark, std::vector<int>& found) const {
  for (int node = from; node != Head && count != 0; node = next[node], --count)
    if (startsAt(node, mark)) found.push_back(node);
}

bool BoxName::startsAt(int node, const QString& mark) const {
  for (const QChar c : mark) {
    if (node == Head || characters[node] != c) return false;
    node = next[node];
  }
  return true;
}

int BoxName::unlink(int node, const QString& mark) {
  const int before = previous[node];
  for (int i = 0; i < mark.size(); ++i, node = next[node]) unlinked[node] = true;
  next[before] = node;
  previous[node] = before;
  return before;
}

int BoxName::liveAtOrBefore(int node) {
  int live = node;
  while (unlinked[live]) live = previous[live];
  // Later look-ups from the same nodes go straight to the one found.
  while (node != live) {
    const int before = previous[node];
    previous[node] = live;
    node = before;
  }
  return live;
}

int BoxName::back(int node, int steps) const {
  if (node == Head) return next[Head];
  for (; steps > 0 && previous[node] != Head; --steps) node = previous[node];
  return node;
}

}  // namespace Dialog
}  // namespace RZ
