// The look-up road: askWiki -> xRequest (one exchange per page, redirects followed up to
// MaxRedirects, never to a title already asked) -> parse -> the walk over the grammar's records.
// Nothing is written to files but the missing-link file: the reply and the page are read in
// memory. Utterances and page texts are logged only on the personal-data category.
#include "wiki/WKParser.h"

#include "data/DataManager.h"
#include "platform/Log.h"
#include "platform/Path.h"
#include "wiki/BoxName.h"
#include "wiki/BoxVariable.h"
#include "wiki/InfoBox.h"
#include "wiki/WKBody.h"
#include "wiki/WKEndpoint.h"
#include "wiki/WKHttp.h"
#include "wiki/WKRedirect.h"
#include "wiki/WKReply.h"

#include <QFile>
#include <algorithm>
#include <boost/make_shared.hpp>

namespace RZ {
namespace Dialog {

// Shared by every reader in the process. Each constructor reads the link files again into these
// tables without clearing them, so a line read again overwrites its entry and earlier entries
// stay.
QMap<QString, QMap<QString, QString>> WKParser::linkTable;
QMap<QString, QString> WKParser::topicLinkTable;

namespace {

using ku::log::Level;

const char* const Log = "Dialog";
// Utterances, titles and page texts are logged only under this category, apart from the general
// one.
const char* const PersonalLog = "Dialog.personalData";
const char* const AskFunction = "RZ::Dialog::WKParser::askWiki";
const char* const RequestFunction = "RZ::Dialog::WKParser::request";

/// The query asking for the current wiki text of a page, in XML; the title follows.
const char* const Query = "?action=query&prop=revisions&rvprop=content&format=xml&titles=";

/// The lines of a link file of the data package, without the empty ones; empty when absent.
QStringList linkFileLines(const char* name) {
  // findData answers an empty path when no data folder holds the file; the open is then never
  // tried, so the answer is an empty list.
  const std::string path = ku::path::findData("dialog", name);
  QFile file(QString::fromStdString(path));
  if (path.empty() || !file.open(QIODevice::ReadOnly)) return QStringList();
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// QChar::Other_Control covers characters such as NUL, CR, LF and tab, none of which may reach a
// request title.
bool hasControlCharacter(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

WKParser::WKParser(const boost::shared_ptr<DataManager>& dataManager, QMap<QString, QString>* fallback)
    : lastResult(-1), cached(false), context(dataManager, fallback) {
  buildLink();
  buildTopicLink();
}

void WKParser::setDataManager(const boost::shared_ptr<DataManager>& dataManager) {
  context.setDataManager(dataManager);
}

// lastResult holds 1 or 0 only after a look-up that did not fail, so the cached answer is always
// one that came from the site.
bool WKParser::askWiki(const QString& question, const QString& language, QString* focus) {
  if (question.trimmed().isEmpty()) {
    // Nothing is asked; the last page's sentences are no answer to this question.
    cached = false;
    sentences.clear();
    return false;
  }
  if (cached && question == lastQuestion && language == lastLanguage) return lastResult != 0;
  // Reset before asking, so a look-up that fails leaves nothing cached and the same question is
  // asked again next time.
  cached = false;
  // Runs before the null-focus check, so even a call with a null focus clears the keys and the
  // sentences.
  initVariable();
  if (!focus) return false;
  KU_LOG_AT(Level::Info, PersonalLog, AskFunction) << "Ask wiki " << question;
  // For example, "fr" and the default domain give "fr.wikipedia.org".
  host = language + '.' + WKEndpoint::current().domain;
  const Lookup result = xRequest(question, focus);
  if (result != Lookup::Failed) {
    cached = true;
    lastQuestion = question;
    lastLanguage = language;
    lastResult = result == Lookup::Found ? 1 : 0;
  }
  KU_LOG_AT(Level::Info, Log, AskFunction) << "askwiki return " << (result == Lookup::Found ? "1" : "0");
  return result == Lookup::Found;
}

QStringList* WKParser::getSentences() { return &sentences; }

int WKParser::getWordCount(const QString& word) const { return context.getWordCount(word); }

void WKParser::initVariable() {
  KU_LOG_AT(Level::Info, Log, "RZ::Dialog::WKParser::initVariable") << "Init variable";
  sentences.clear();
  QStringList keys = {QStringLiteral("Dialog/People/what"), QStringLiteral("Dialog/People/info")};
  for (const auto& fields : linkTable)
    for (const QString& key : fields) keys << WKContext::memoryKey(key);
  keys.removeDuplicates();
  if (const auto& dataManager = context.getDataManager()) {
    // With a data manager each key is written as an empty string; the fallback map has its keys
    // removed instead.
    for (const QString& key : keys) dataManager->insertData(key, QString());
    return;
  }
  KU_LOG_AT(Level::Error, Log, "RZ::Dialog::WKParser::initVariable") << "Null memory pointer";
  if (QMap<QString, QString>* fallback = context.getFallback())
    for (const QString& key : keys) fallback->remove(key);
}

QString WKParser::requestTarget(const QString& title, const QString& apiPath) {
  if (hasControlCharacter(title)) return QString();
  QString rewritten = title;
  // The removals match anywhere in the title and are case-sensitive: "Jean d'Arc" becomes
  // "Jean_d'Arc", then "Jean_Arc". The underscore survives percent-encoding as an unreserved
  // character.
  rewritten.replace(' ', '_').remove(QStringLiteral("l'")).remove(QStringLiteral("d'"));
  return apiPath + QLatin1String(Query) + QString::fromLatin1(rewritten.toUtf8().toPercentEncoding());
}

bool WKParser::isRedirect(const QString& pageText) {
  return pageText.trimmed().startsWith(QLatin1String("#REDIRECT"), Qt::CaseInsensitive);
}

QString WKParser::redirectTarget(const QString& pageText) {
  if (!isRedirect(pageText)) return QString();
  const QString text = pageText.trimmed();
  const int start = text.indexOf(QLatin1String("[["));
  // The "]]" is searched for only after the "[[", so "#REDIRECT [[ Paris ]]" yields "Paris";
  // without a "[[" the end stays -1 and the answer is empty.
  const int end = start < 0 ? -1 : text.indexOf(QLatin1String("]]"), start + 2);
  return end < 0 ? QString() : text.mid(start + 2, end - start - 2).trimmed();
}

WKParser::Lookup WKParser::xRequest(const QString& title, QString* focus) {
  // One snapshot serves every hop, so a `set` made during a look-up does not change its later
  // requests.
  const WKEndpoint endpoint = WKEndpoint::current();
  QStringList asked;
  QString current = title;
  for (int redirects = 0;; ++redirects) {
    const QString target = requestTarget(current, endpoint.apiPath);
    if (target.isEmpty()) {
      KU_LOG_AT(Level::Error, Log, RequestFunction) << "Refused a title with control characters";
      return Lookup::Failed;
    }
    // Titles are compared by target, so "A B" and "A_B" count as the same page and end the loop at
    // once.
    if (asked.contains(target)) {
      KU_LOG_AT(Level::Error, Log, RequestFunction) << "Redirection loop";
      return Lookup::NotFound;
    }
    asked << target;
    std::string reply;
    // Only a failed exchange answers Failed and keeps askWiki from caching; an unreadable reply or
    // a loop answers NotFound and is cached.
    if (!WKHttp(endpoint).get(host.toStdString(), target.toStdString(), reply)) return Lookup::Failed;
    KU_LOG_AT(Level::Info, Log, RequestFunction) << "write " << reply.size();
    QString page;
    if (!WKReply::readPage(reply, page)) return Lookup::NotFound;
    if (!isRedirect(page)) {
      KU_LOG_AT(Level::Info, Log, RequestFunction) << "Parse";
      return parse(page, focus) ? Lookup::Found : Lookup::NotFound;
    }
    const QString next = redirectTarget(page);
    if (next.isEmpty()) {
      KU_LOG_AT(Level::Error, Log, RequestFunction) << "Redirection without a target";
      return Lookup::NotFound;
    }
    // The first page has redirects 0, so at most MaxRedirects + 1 pages are fetched before this
    // stops the look-up.
    if (redirects == MaxRedirects) {
      KU_LOG_AT(Level::Error, Log, RequestFunction) << "Too many redirections";
      return Lookup::NotFound;
    }
    KU_LOG_AT(Level::Info, PersonalLog, RequestFunction) << "redirection: " << next;
    current = next;
  }
}

bool WKParser::parse(const QString& pageText, QString* focus) {
  initVariable();
  context.startWalk();
  elementStack.clear();
  // The grammar's answer is not checked: the records yielded before an error are still walked.
  grammar.parse(QString(pageText).replace(QLatin1String("formatnum:"), QLatin1String("formatnum|")));
  const QList<Instruction>& records = *grammar.getInstructions();
  // The body at the bottom of the stack receives the words no box or field takes.
  elementStack.append(boost::make_shared<WKBody>(&sentences, context));
  KU_LOG_AT(Level::Info, Log, "RZ::Dialog::WKParser::parse") << "End parse " << records.size();
  for (int i = 0; i < records.size(); ++i) xWalk(records, i);
  elementStack.clear();
  // An earlier focus text stays in place when the page selects none.
  if (focus && !context.getFocus().isEmpty()) *focus = context.getFocus();
  return context.isFound();
}

void WKParser::xWalk(const QList<Instruction>& records, int& i) {
  const QString name = records[i].getName();
  if (name == QLatin1String("INFOBOXOPEN")) {
    // The name reader leaves `i` on the last word it used, so the walk loop's ++i lands on the
    // first record after the name.
    ++i;
    auto box = boost::make_shared<InfoBox>(context);
    const QString boxName = readBoxName(records, i, *box);
    box->setName(boxName.isEmpty() ? QStringLiteral("emptyboxname") : boxName);
    elementStack.append(box);
  } else if (name == QLatin1String("REDIRECTOPEN")) {
    ++i;
    auto link = boost::make_shared<WKRedirect>(records, i);
    if (link->getName().isEmpty()) link->setName(QStringLiteral("emptyredirectioname"));
    elementStack.append(link);
  } else if (name == QLatin1String("INFOBOXCLOSE") || name == QLatin1String("REDIRECTCLOSE")) {
    // A pending field is closed first, so its value is stored before the box or redirect closes.
    xCloseVariable();
    if (!elementStack.isEmpty()) elementStack.last()->close(elementStack);
  } else if (name == QLatin1String("PIPE")) {
    xCloseVariable();
    auto variable = boost::make_shared<BoxVariable>();
    ++i;
    // A field whose name comes out empty is dropped, and its name words are not seen again by the
    // walk.
    if (!readFieldName(records, i, *variable).isEmpty()) elementStack.append(variable);
  } else if (elementStack.isEmpty()) {
    return;
  } else if (name == QLatin1String("word")) {
    elementStack.last()->eatWord(records[i].getValue(0));
  } else if (name == QLatin1String("EQUAL")) {
    elementStack.last()->eatEqual();
  }
}

void WKParser::xCloseVariable() {
  if (!elementStack.isEmpty() && elementStack.last()->getKind() == QLatin1String("variable"))
    elementStack.last()->close(elementStack);
}

QString WKParser::readBoxName(const QList<Instruction>& records, int& i, InfoBox& box) {
  // When fewer than two records remain from `i`, nothing is read and `i` stays, so the caller's
  // step passes over record `i`.
  if (i + 1 >= records.size()) return QString();
  BoxName name;
  for (; i < records.size() && records[i].getName() == QLatin1String("word"); ++i)
    if (name.append(records[i].getValue(0))) box.setKind(QStringLiteral("Infobox"));
  // The loop stops on the first record that is no word; stepping back keeps that record for the
  // walk.
  --i;
  return name.text();
}

QString WKParser::readFieldName(const QList<Instruction>& records, int& i, BoxVariable& variable) {
  if (i + 1 >= records.size()) return QString();
  for (; i < records.size() && records[i].getName() == QLatin1String("word"); ++i)
    variable.appendToName(records[i].getValue(0));
  --i;
  return variable.completeName();
}

void WKParser::buildLink() {
  for (const QString& line : linkFileLines("linker.txt")) {
    const QStringList fields = line.split('\t');
    // A line needs exactly three tab-separated fields; a later line with the same box and field
    // replaces the earlier key.
    if (fields.size() == 3)
      linkTable[fields[0]][fields[1]] = fields[2];
    else
      KU_LOG_AT(Level::Error, Log, "RZ::Dialog::WKParser::buildLink") << "Incorrect linker " << line;
  }
}

void WKParser::buildTopicLink() {
  for (const QString& line : linkFileLines("topicLinker.txt")) {
    const QStringList fields = line.split('\t');
    // Fields past the second are ignored, and lines with fewer than two are skipped without a log
    // entry.
    if (fields.size() >= 2) topicLinkTable[fields[0]] = fields[1];
  }
}

QString WKParser::findLink(const QString& box, const QString& field) {
  const auto entry = linkTable.constFind(box.trimmed());
  // The other boxes are searched only when the box itself is unknown; a known box without the
  // field answers empty.
  if (entry == linkTable.constEnd()) return findLinkInAllBoxes(field.trimmed());
  return entry->value(field.trimmed());
}

QString WKParser::findLinkInAllBoxes(const QString& field) {
  // QMap iterates in key order, which gives the box-name order of the first match.
  for (const auto& fields : linkTable) {
    const auto key = fields.constFind(field);
    if (key != fields.constEnd()) return *key;
  }
  return QString();
}

QString WKParser::findTopicLink(const QString& box) { return topicLinkTable.value(box); }

}  // namespace Dialog
}  // namespace RZ
