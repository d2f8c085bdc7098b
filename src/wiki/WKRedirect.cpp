// Internal links.
#include "wiki/WKRedirect.h"

#include "platform/Log.h"

#include <QStringList>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {
/// Targets whose link shows no words: files, images and interface pages.
const QStringList SilentTargets = {QStringLiteral(":API"), QStringLiteral("Image:"), QStringLiteral("Fichier:"),
                                   QStringLiteral("File:")};
}  // namespace

// Builds the link target from the run of "word" records starting at `index`: each value gets a
// trailing blank and the last record is never taken. For example, words "Paris" and "France" at 5
// and 6, then a non-word record at 7, give the name "Paris France " and leave `index` on 6. When
// `index` is already on the last record, it returns at once with an empty name and no log.
WKRedirect::WKRedirect(const QList<Instruction>& records, int& index) : WKElement(QStringLiteral("link")) {
  if (index + 1 >= records.size()) return;
  while (records[index].getName() == QLatin1String("word")) {
    if (index + 1 >= records.size()) return;  // the last record never joins a name
    name += records[index].getValue(0) + ' ';
    ++index;
  }
  // Steps back onto the last word record taken, or to one before the start when none was taken.
  --index;
  if (name.isEmpty()) {
    KU_LOG_AT(ku::log::Level::Error, "Dialog", "RZ::Dialog::WKRedirect::WKRedirect") << "link error";
  }
}

// The name becomes the whole buffer, so it also holds every word given through eatWord before this
// call.
void WKRedirect::eatName(const QString& word) {
  wordBuffer += word + ' ';
  name = wordBuffer;
}

void WKRedirect::eatWord(const QString& word) { wordBuffer += word + ' '; }

void WKRedirect::close(WKElementStack& stack) {
  // The target is the visible text only when no field was taken; otherwise the fields' names
  // replace it.
  QString words = children.isEmpty() ? name : QString();
  // A mark may stand anywhere in the name. Silence holds back only the fields: a silent link with
  // no field still gives its target.
  const bool silent = std::any_of(SilentTargets.begin(), SilentTargets.end(),
                                  [this](const QString& mark) { return name.contains(mark); });
  if (!silent)
    for (const auto& child : children) words += child->getName() + ' ';
  children.clear();
  giveWordBelow(stack, words);
}

void WKRedirect::eat(const boost::shared_ptr<WKElement>& element) {
  if (element->getKind() == QLatin1String("variable")) children.append(element);
}

}  // namespace Dialog
}  // namespace RZ
