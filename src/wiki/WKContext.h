// What the walk of one reader's pages writes to: the data manager (or, without one, the reader's
// fallback map) that receives the linked infobox fields, whether such a field was stored, the
// focus text the page's infobox selects, and the count of every body word. Each reader owns its
// own, so a reader built later never redirects another's values.
#pragma once

#include <QMap>
#include <QString>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class DataManager;

class WKContext {
public:
  /// Writes go to the data manager when set, else to `fallback` (owned by the caller, who keeps
  /// it alive as long as this context; may be null: the writes are then dropped).
  WKContext(const boost::shared_ptr<DataManager>& dataManager, QMap<QString, QString>* fallback);

  void setDataManager(const boost::shared_ptr<DataManager>& dataManager);
  const boost::shared_ptr<DataManager>& getDataManager() const;
  QMap<QString, QString>* getFallback() const;

  /// Forgets the stored flag and the selected focus before a walk.
  void startWalk();
  /// Stores the field of an infobox: under the key the link table gives (the field's text, and
  /// the box name under "Dialog/People/what"), or, when there is none, as a line of the
  /// missing-link file. Selects the box's focus text when the topic link table has one.
  void storeField(const QString& box, const QString& field, const QString& text);
  /// Counts one body word.
  void countWord(const QString& word);

  /// True when a linked field was stored since the walk started.
  bool isFound() const;
  /// The focus text selected since the walk started; empty when none.
  QString getFocus() const;
  /// How often the word was seen by this reader's walks, -1 when never.
  int getWordCount(const QString& word) const;

  /// The memory key of a link-file key: "Dialog/People/" and the key in lower case, trimmed.
  static QString memoryKey(const QString& linkKey);
  /// The missing-link file: "missing.txt" in the endpoint's work folder, else in the user data
  /// "dialog" folder.
  static QString missingLinkPath();

private:
  /// Appends "box TAB field TAB LF" to the missing-link file, never through a symbolic link.
  static void xAppendMissingLink(const QString& box, const QString& field);

  boost::shared_ptr<DataManager> dataManager;  // receives the fields; may be null
  QMap<QString, QString>* fallback;            // receives them without a data manager; may be null
  bool found;                                  // a linked field was stored in this walk
  QString focus;                               // focus text selected in this walk; empty when none
  QMap<QString, int> wordCounts;               // body word (trimmed) -> times seen; only grows
};

}  // namespace Dialog
}  // namespace RZ
