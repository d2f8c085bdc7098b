// The wiki element. The utterance and the question are logged only on the personal-data category.
#include "core/elements/DlgWiki.h"

#include "data/DataManager.h"
#include "platform/Log.h"
#include "value/RZError.h"
#include "wiki/WKParser.h"

#include <boost/make_shared.hpp>

namespace RZ {
namespace Dialog {

namespace {
const char* const Log = "Dialog";
const char* const PersonalLog = "Dialog.personalData";
const char* const SatisfiedFunction = "RZ::Dialog::DlgWiki::xIsSatisfied";
// Cleared at construction and before each look-up, so a failed look-up leaves no focus from an
// earlier one.
const QString FocusKey = QStringLiteral("Dialog/WikiFocus");

/// The text with its first character in upper case.
QString capitalised(const QString& word) { return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1); }
}  // namespace

DlgWiki::DlgWiki(const QString& topic, const boost::shared_ptr<DataManager>& dataManager, const QString& language)
    : DlgFunction(QStringLiteral("wiki"), ItemType::Wiki, topic), dataManager(dataManager), language(language) {
  if (dataManager) {
    dataManager->insertData(FocusKey, QString());
  } else {
    KU_LOG_AT(ku::log::Level::Error, Log, "RZ::Dialog::DlgWiki::DlgWiki") << "no datamanager";
  }
  // The reader gets the address of this element's results map to store into when it has no data
  // manager.
  reader = boost::make_shared<WKParser>(dataManager, &results);
}

DlgWiki::DlgWiki()
    : DlgFunction(QStringLiteral("wiki"), ItemType::Wiki, QString()),
      reader(boost::make_shared<WKParser>(dataManager, &results)) {}

DlgWiki::~DlgWiki() = default;

OutputCommand DlgWiki::instantiate() {
  const OutputCommand item = call();
  // Parameter 0 is the argument's text, the page title; no parameter or a failed look-up gives the
  // unresolved item.
  if (item.getParameters().isEmpty() || !xIsSatisfied(item.getParameter(0))) return unresolved();
  return item;
}

bool DlgWiki::isType(ElementKind kind) const { return kind == ElementKind::Wiki; }

bool DlgWiki::isEqual(const DlgElement* other) const {
  const DlgWiki* wiki = dynamic_cast<const DlgWiki*>(other);
  // dynamic_cast rejects another kind before the base comparison, so a wiki compared with a plain
  // function is unequal.
  return wiki && DlgFunction::isEqual(other) && focus == wiki->focus;
}

void DlgWiki::setServices(const boost::shared_ptr<DataManager>& data, const ku::AnyObject&, const ku::AnyObject&) {
  dataManager = data;
  // Both handles are replaced together, so the element and its reader publish to the same manager.
  reader->setDataManager(data);
}

QString DlgWiki::siteCode(const QString& language) {
  if (language == QLatin1String("frf")) return QStringLiteral("fr");
  if (language == QLatin1String("enu")) return QStringLiteral("en");
  return QString();
}

QString DlgWiki::prepareQuestion(const QString& question, const QString& source) {
  QString repaired = question;
  // Only the first hyphen is used: any text after a second hyphen is ignored.
  const QStringList parts = source.split('-');
  KU_LOG_AT(ku::log::Level::Info, PersonalLog, SatisfiedFunction) << "source string: " << source;
  if (parts.size() < 2) {
    KU_LOG_AT(ku::log::Level::Info, Log, SatisfiedFunction) << "No specific characters in source";
  } else {
    // For question "jean paul sartre" and source "jean-paul sartre": before is "jean" and after is
    // "paul", the question becomes "jean-Paul sartre", and the loop yields "Jean-Paul Sartre".
    const QString before = parts[0].split(' ').last().toLower();
    // QString::replace is case-sensitive here, so the pair is found only where the question has it
    // in lower case.
    const QString after = parts[1].split(' ').first().toLower();
    // Without a word on each side of the hyphen there is nothing to restore.
    if (!before.isEmpty() && !after.isEmpty())
      repaired.replace(before + ' ' + after, before + '-' + capitalised(after));
    KU_LOG_AT(ku::log::Level::Info, PersonalLog, SatisfiedFunction)
        << "Language character recovery: " << before << " " << after << " " << repaired;
  }
  QString joined;
  // Doubled blanks give empty words that stay as extra blanks; trimmed only drops the blank the
  // loop adds at the end.
  for (const QString& word : repaired.split(' ')) joined += capitalised(word) + ' ';
  return joined.trimmed();
}

bool DlgWiki::xIsSatisfied(const QString& question) {
  if (!dataManager) return false;
  // Once a manager exists, the focus is cleared in the store and in the element before any other
  // test, so each later false leaves both empty.
  dataManager->insertData(FocusKey, QString());
  focus.clear();
  const QString site = siteCode(language);
  if (site.isEmpty()) return false;
  QString source;
  try {
    // A read error is logged and ends the look-up as unanswered rather than reaching the caller.
    source = dataManager->getData(QStringLiteral("Dialog/CurrentString")).toLower();
  } catch (const RZError& error) {
    KU_LOG_AT(ku::log::Level::Error, Log, SatisfiedFunction) << "Cannot read Dialog/CurrentString: " << error.what();
    return false;
  }
  if (source.isEmpty()) return false;
  const bool answered = reader->askWiki(prepareQuestion(question, source), site, &focus);
  // An empty focus is not written, so the value cleared above stays.
  if (!focus.isEmpty()) dataManager->insertData(FocusKey, focus);
  const QStringList* sentences = reader->getSentences();
  if (sentences->isEmpty()) {
    KU_LOG_AT(ku::log::Level::Info, Log, SatisfiedFunction) << "no sentence in sentence list";
    // With no sentence the reader's own answer decides.
    return answered;
  }
  // A sentence makes the look-up satisfied even when askWiki answered false.
  dataManager->insertData(QStringLiteral("Dialog/People/info"), sentences->first());
  return true;
}

}  // namespace Dialog
}  // namespace RZ
