// Writes the gettext translation template (".pot" text) of a dialog model. Every distinct
// sentence a user may say to a trigger rule or to one of its sub-rules, and every distinct answer
// of those rules, becomes one entry, filed under a context that tells translators who speaks:
// "[HUMAN] " for what a user says to a trigger rule, "[HUMAN] Answer to: " and the parent's first
// answer for what a user says to a sub-rule, "[ROBOT]" for the answers. The rules giving a
// sentence are its references and comments. Every text is escaped as the PO format requires, and
// the template opens with the standard header entry, so the file is accepted by gettext's tools.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QTextStream>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class DlgElement;
class ModelRule;
class RuleTree;

class PotBuilder {
public:
  /// No entries.
  PotBuilder();

  /// The template of the trigger rules of the trees and their sub-rules; "" when no rule gives a
  /// sentence. Trees are taken by topic name (a later tree of the same name replaces an earlier
  /// one), in ascending order of the names.
  QString generatePot(const QList<boost::shared_ptr<RuleTree>>& trees);

  /// The words and punctuation of the element list, joined by single blanks.
  static QString sentenceText(const QList<DlgElement*>& elements);
  /// The text as the contents of a PO string: backslash, double quote, line feed, carriage
  /// return and tab written as their escapes.
  static QString escape(const QString& text);

private:
  /// Files the rule's sentences under "[HUMAN] " + prefix and its answers under "[ROBOT]", then
  /// its sub-rules' under the prefix quoting the rule's first answer.
  void collectRule(ModelRule* rule, const QString& prefix);
  /// Adds the rule once to the entry of each path's text in the context.
  void collectSentences(const QString& context, const QList<QList<DlgElement*>>& paths, ModelRule* rule);
  /// Writes one entry: references, comments, context, text and an empty translation.
  static void writeEntry(const QString& context, const QString& text, const QList<ModelRule*>& rules,
                         QTextStream& out);

  /// context -> sentence text -> the rules that gave it, once per giving; ordered by text
  QMap<QString, QMap<QString, QList<ModelRule*>>> entries;
};

}  // namespace Dialog
}  // namespace RZ
