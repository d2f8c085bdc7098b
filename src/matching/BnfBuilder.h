// Writes speech-recognition grammars in the BNF+EM text format. An instance is the grammar text of
// one rule's input pattern, fed word by word and group by group while the rule loads; a stack of
// open groups decides where separators and brackets go. The static writer joins the grammar lines
// of a list of rule trees into one grammar file: header, pronunciations, slot and activation
// declarations, the start rule, the group lines and the rule definitions.
#pragma once

#include "core/rules/Rule.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <QStack>
#include <QString>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class RuleTree;

/// Group kinds of a rule's pattern, as the script opens them and the grammar text writes them.
enum class BnfGroup : int {
  Sequence = 0,
  Alternatives = 1,
  Optional = 2,
  TopLevel = 3,  // the rule's pattern itself; writes no bracket
};

class BnfBuilder {
private:
  RZ_ARCHIVE_ACCESS(BnfBuilder);

public:
  /// An empty text, no word, the top-level group open.
  BnfBuilder();
  /// Back to the state of a new builder.
  void clear();

  /// Opens a group of the type, repeated (one to ten times) when asked.
  void openGroup(BnfGroup type, bool repeat);
  /// Closes the innermost group as the type says (an empty group writes nothing and takes back
  /// the separator before it); answers the type popped from the stack. The caller keeps opens and
  /// closes balanced.
  BnfGroup closeGroup(BnfGroup type);
  /// Appends one word with the separator its group needs; an empty word changes nothing.
  void addWord(const QString& word);
  /// The text written so far; "" when no word was ever added.
  QString getBNF();

  /// The whole grammar of the trees, named `name`. Reads the default and the user's pronunciation
  /// files of the first tree's language; logs the trees' statistics at info level.
  static QString generateBNF(const QString& name, const QList<boost::shared_ptr<RuleTree>>& trees);

private:
  /// The three texts the rule trees are written into.
  struct Sections {
    QString declarations;  // "!slot" and "!activatable" lines
    QString start;         // alternatives of the start rule
    QString definitions;   // group lines and rule lines
  };

  /// Writes the closing bracket of the type; true when it counts as a written item.
  bool closeBracket(BnfGroup type);
  /// Removes the opener of a repeated group that holds nothing, and the separator before it.
  void takeBackRepeat(BnfGroup type);

  static void writeRuleTree(const RuleTree& tree, Sections& out);
  static void writeConceptRules(const RuleTree& tree, Sections& out);
  static void writePlainRules(const RuleTree& tree, Sections& out);
  static void writeRuleGroup(const RuleTree& tree, RuleType type, Sections& out);
  static void writeSubRuleGroups(const RuleTree& tree, Sections& out);
  static void writeSlots(const QList<boost::shared_ptr<RuleTree>>& trees, Sections& out);
  /// Appends "|" (unless the alternatives are empty) and the name to the start alternatives.
  static void addStartAlternative(Sections& out, const QString& name);
  /// Appends the default pronunciation file of the language, then the user's, when they exist.
  /// A language that is not three lowercase letters reads no file (logged as a warning).
  static void xAddDefaultPronunciations(const QString& language, QString& output);
  /// The first data folder holding the relative path, joined to it; "" when none does.
  static QString findDataFile(const QString& relativePath);

  QStack<BnfGroup> groupTypes;  // type of each open group, innermost on top; the top level at the bottom
  QString text;              // the grammar text written so far
  QStack<int> itemCounts;    // items written into each open group
  QStack<bool> repeatFlags;  // whether each open group is repeated
  int wordCount;             // words added since construction; never decreases
};

}  // namespace Dialog
}  // namespace RZ
