// Answers one dialog question from the online encyclopedia. `askWiki` asks the query interface
// of the language's site for the page's current wiki text, follows redirect pages, runs the
// wiki-text grammar over the page in memory and walks its records with a stack of page elements:
// the body's sentences go to the reader's sentence list, the infobox fields the link table knows
// go to the robot memory under "Dialog/People/" keys (or to the reader's fallback map without a
// data manager), and an infobox the topic link table knows selects a focus text. The answer is
// whether a linked field was stored.
//
// Each reader owns its data manager, fallback map, grammar and walk state; only the two link
// tables, read from the data package's "dialog/linker.txt" and "dialog/topicLinker.txt", are
// shared by the process. Where the requests go is WKEndpoint.
#pragma once

#include "wiki/WKContext.h"
#include "wiki/WKElement.h"
#include "wiki/WKGrammar.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class BoxVariable;
class DataManager;
class InfoBox;

class WKParser {
public:
  /// The most redirect pages one look-up follows.
  static constexpr int MaxRedirects = 5;

  /// A reader writing to `dataManager` (may be null) or else to `fallback` (owned by the caller
  /// and kept alive as long as the reader; may be null). Reads the link files again into the
  /// shared link tables.
  WKParser(const boost::shared_ptr<DataManager>& dataManager, QMap<QString, QString>* fallback);
  WKParser(const WKParser&) = delete;
  WKParser& operator=(const WKParser&) = delete;

  /// Replaces this reader's data manager.
  void setDataManager(const boost::shared_ptr<DataManager>& dataManager);
  /// Looks the page `question` up on the site of the two-letter `language` code. The same
  /// question and language as the last completed look-up answer again at once. Otherwise clears
  /// the keys of the last answer and the sentence list, asks, and answers whether a linked
  /// infobox field was stored; the focus text the page selects goes to `focus`. A null focus
  /// answers false; a failed exchange answers false and is asked again next time. An empty or
  /// blank question asks nothing and answers false: it empties the sentence list and forgets the
  /// last answer, and leaves the memory (or the fallback map) as it is.
  bool askWiki(const QString& question, const QString& language, QString* focus);
  /// The body sentences of the last page walked.
  QStringList* getSentences();
  /// How often this reader's walks saw the word; -1 when never.
  int getWordCount(const QString& word) const;
  /// Empties the sentence list and clears exactly the keys a walk writes: "Dialog/People/" with
  /// each linked key, "Dialog/People/what" and "Dialog/People/info" (in the data manager, else
  /// in the fallback map).
  void initVariable();
  /// Clears as `initVariable` does, then walks the page text (its "formatnum:" read as
  /// "formatnum|") with a new body: sentences go to the list and linked fields are stored. Answers
  /// whether a linked field was stored;
  /// sets `focus` (when not null) to the focus text the page selected, if any.
  bool parse(const QString& pageText, QString* focus);

  /// The request target for a page title: the title with " " as "_", "l'" and "d'" removed, then
  /// percent-encoded as UTF-8 (unreserved characters kept). Empty when the title holds a control
  /// character, which is never sent.
  static QString requestTarget(const QString& title, const QString& apiPath);
  /// True for a redirect page: "#REDIRECT" or "#REDIRECTION" (any case) at its start.
  static bool isRedirect(const QString& pageText);
  /// The target of a redirect page ("#REDIRECT" or "#REDIRECTION" at its start, any case): the
  /// text between its first "[[" and the next "]]", trimmed. Empty when the page is no redirect or
  /// names no target.
  static QString redirectTarget(const QString& pageText);

  /// Reads "dialog/linker.txt" of the first data folder that holds it into the link table:
  /// infobox name TAB field name TAB memory key. Other lines are logged ("Incorrect linker ").
  static void buildLink();
  /// Reads "dialog/topicLinker.txt" likewise: infobox name TAB focus text.
  static void buildTopicLink();
  /// The memory key of the field (trimmed) in the box (trimmed); when the link table has no such
  /// box, the first key of the field in any box, in box-name order. Empty when none.
  static QString findLink(const QString& box, const QString& field);
  /// The first key of the field in any box of the link table, in box-name order; empty when none.
  static QString findLinkInAllBoxes(const QString& field);
  /// The focus text of the box name (untrimmed) in the topic link table; empty when none.
  static QString findTopicLink(const QString& box);

private:
  enum class Lookup { Found, NotFound, Failed };

  /// Asks for the title and follows its redirects; Failed when an exchange failed.
  Lookup xRequest(const QString& title, QString* focus);
  /// The name of a template from the words at `i` (see the walk).
  static QString readBoxName(const QList<Instruction>& records, int& i, InfoBox& box);
  /// The name of a field from the words at `i`.
  static QString readFieldName(const QList<Instruction>& records, int& i, BoxVariable& variable);
  /// Handles one record of the walk.
  void xWalk(const QList<Instruction>& records, int& i);
  /// Closes the top element when it is a field.
  void xCloseVariable();

  WKElementStack elementStack;  // the walk's elements: a body at the bottom
  QString host;                 // language code, "." and the endpoint's domain
  QStringList sentences;        // body sentences of the last walk
  int lastResult;               // answer of the last completed look-up; -1 before the first
  QString lastQuestion;         // question of the last completed look-up
  QString lastLanguage;         // its language; the cache holds only when both match
  bool cached;                  // the last look-up completed and may answer again
  WKContext context;            // where the walk writes
  WKGrammar grammar;            // this reader's wiki-text grammar

  static QMap<QString, QMap<QString, QString>> linkTable;  // box -> field -> memory key
  static QMap<QString, QString> topicLinkTable;            // box -> focus text
};

}  // namespace Dialog
}  // namespace RZ
