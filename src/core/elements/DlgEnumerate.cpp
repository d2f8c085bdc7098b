// Enumeration and counting of the sentences of automata.
#include "core/elements/DlgEnumerate.h"

#include "core/automata/DfaInstantiator.h"
#include "data/DataManager.h"
#include "value/AbandonedLoad.h"

namespace RZ {
namespace Dialog {

namespace {
const QString KeyPrefix = QStringLiteral("Dialog/Enumerate/");
const QString PauseMark = QStringLiteral("\\pau=1000\\");  // a second of silence between sentences
}  // namespace

DlgEnumerate::DlgEnumerate(const QString& text, ItemType functionId, const QString& topic,
                           const boost::shared_ptr<DataManager>& dataManager)
    : DlgFunction(text, functionId, topic), dataManager(dataManager) {}

DlgEnumerate::~DlgEnumerate() {
  // While an abandoned load is underway nothing is freed, and the items and their automata stay as
  // they are.
  if (AbandonedLoad::underway()) return;
  for (DfaInstantiator* item : items) {
    item->destroyDfa();
    delete item;
  }
}

// Each item gets its own instantiator, which the destructor frees together with its automaton.
void DlgEnumerate::addItem(const DFA& automaton) { items.append(new DfaInstantiator(automaton, false)); }

bool DlgEnumerate::isType(ElementKind kind) const { return kind == ElementKind::Function || kind == ElementKind::Enumerate; }

OutputCommand DlgEnumerate::instantiate() {
  // Any other function id gives the unresolved item.
  if (functionId == ItemType::Enumerate) return xEnumerate();
  if (functionId == ItemType::Size) return xSize();
  return unresolved();
}

OutputCommand DlgEnumerate::xEnumerate() {
  if (items.isEmpty()) return unresolved();
  DfaInstantiator* first = items.first();
  // A second item is read once per call as a base-10 limit: a next text of "3" allows at most
  // three sentences, and one that does not convert makes the call unresolved.
  bool limited = items.size() > 1;
  int limit = 0;
  if (limited) {
    QString limitText;
    items[1]->appendNext(limitText, false);
    bool isNumber = false;
    limit = limitText.toInt(&isNumber, 10);
    if (!isNumber) return unresolved();
  }
  QStringList output;
  int number = 1;
  bool exhausted = false;
  QString sentence;
  // Without a limit the loop runs until the first item is exhausted; an empty sentence still uses
  // up one unit of the limit but gets no number and is not said.
  while (!limited || limit > 0) {
    if (!first->nextSentence(sentence)) {
      exhausted = true;
      break;
    }
    if (!sentence.isEmpty()) xRecord(sentence, number++, output);
    --limit;
  }
  // Count is one past the last number recorded: after two sentences it is written as 3.
  xWrite(KeyPrefix + "Count", QString::number(number));
  // Only an exhausted item starts over, so a limited enumeration resumes at the next call where
  // this one stopped.
  if (exhausted) first->reset();
  if (output.isEmpty()) return unresolved();
  // Drops the pause after the last sentence, so pauses fall only between sentences.
  output.removeLast();
  OutputCommand item(ItemType::Text, output.join(' '));
  item.setReserved1(topic);
  return item;
}

void DlgEnumerate::xRecord(const QString& sentence, int number, QStringList& output) {
  xWrite(KeyPrefix + QString::number(number), sentence);
  xWrite(KeyPrefix + "Last", sentence);
  output << sentence << PauseMark;
}

void DlgEnumerate::xWrite(const QString& key, const QString& value) {
  if (dataManager) dataManager->insertData(key, value);
}

OutputCommand DlgEnumerate::xSize() {
  // Counting needs exactly one item, which is restarted first so every non-empty sentence is
  // counted from the start.
  if (items.size() != 1) return unresolved();
  DfaInstantiator* item = items.first();
  item->reset();
  int count = 0;
  QString sentence;
  while (item->nextSentence(sentence))
    if (!sentence.isEmpty()) ++count;
  return OutputCommand(ItemType::Text, QString::number(count));
}

void DlgEnumerate::setServices(const boost::shared_ptr<DataManager>& manager, const ku::AnyObject&,
                               const ku::AnyObject&) {
  dataManager = manager;
}

}  // namespace Dialog
}  // namespace RZ
