// A wiki look-up call in a rule's answer ("^wiki(question)"). When the answer is instantiated the
// element takes its argument's text as an encyclopedia page title, repairs the hyphen the speech
// recogniser lost (from the utterance in "Dialog/CurrentString"), capitalises it, and asks its
// own reader (WKParser) on the site of its topic's language. It publishes the focus text under
// "Dialog/WikiFocus" and the page's first sentence under "Dialog/People/info"; the reader stores
// the linked infobox fields under "Dialog/People/" keys. Without an answer the element yields
// the unresolved item.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

#include <QMap>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class WKParser;

class DlgWiki : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgWiki);
  /// A wiki element with its own reader and nothing else, for the model file to fill.
  DlgWiki();

public:
  /// A call of `topic` in the model `language` ("frf", "enu", ...). Clears "Dialog/WikiFocus"
  /// when there is a data manager; logs "no datamanager" when there is none.
  DlgWiki(const QString& topic, const boost::shared_ptr<DataManager>& dataManager, const QString& language);
  ~DlgWiki() override;

  /// The call item (type 33 with the argument's text) when the look-up answered or found a
  /// sentence; else type 19 with "wiki". The argument is instantiated once per call.
  OutputCommand instantiate() override;
  /// True for the wiki kind (14).
  bool isType(ElementKind kind) const override;
  /// A wiki call with equal texts, ids, topics, arguments and focus texts.
  bool isEqual(const DlgElement* other) const override;
  /// Keeps the data manager and hands it to the reader.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

  /// The encyclopedia site code of a model language: "fr" for "frf", "en" for "enu", else empty.
  static QString siteCode(const QString& language);
  /// The question as asked: the first hyphenated pair of `source` (lower case) restored in it
  /// ("jean paul" becomes "jean-Paul" when the source says "jean-paul"), then every blank-separated
  /// word capitalised and the whole trimmed.
  static QString prepareQuestion(const QString& question, const QString& source);

private:
  /// Runs the look-up for the question and publishes its results; true when it answered or
  /// collected a sentence. False without a data manager, a site for the language or an
  /// utterance.
  bool xIsSatisfied(const QString& question);

  boost::shared_ptr<DataManager> dataManager;  // receives the results; may be null
  QString focus;                               // focus text of the last look-up
  QString language;                            // model language of the topic
  boost::shared_ptr<WKParser> reader;          // this element's own reader
  QMap<QString, QString> results;              // the reader's fallback map without a data manager
};

}  // namespace Dialog
}  // namespace RZ
