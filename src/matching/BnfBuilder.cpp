// The grammar text of one rule grows word by word: each open group remembers its type, how many
// items it holds and whether it repeats, which is all that separators, brackets and the removal
// of empty groups need. The whole-grammar writer only concatenates the rules' finished lines.
#include "matching/BnfBuilder.h"

#include "core/rules/ModelRule.h"
#include "core/rules/RuleTree.h"
#include "platform/Log.h"
#include "platform/Path.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace RZ {
namespace Dialog {

namespace {
// Statistics and the language-code warning go to the model category; the text of the user's
// phonetic file goes to the dialog one.
const ku::log::CategoryHandle modelLog = ku::log::addCategory("Dialog.Model");
const ku::log::CategoryHandle dialogLog = ku::log::addCategory("Dialog");

/// Repetition is always written as one to ten times.
const char* const repeatOpen = " !repeat";
// The bounds close the repeat's argument list. A repeated sequence of "a" and "b" is written as "
// !repeat(a b,1,10)", and a repeated optional "a" as " !repeat([a],1,10)".
const char* const repeatBounds = ",1,10";

/// True for a language code as it may appear in a pronunciation file name: three lowercase letters.
bool isLanguageCode(const QString& language) {
  // Only ASCII lowercase passes: "eng" does, while "EN", "en-GB" or "../x" do not.
  if (language.size() != 3) return false;
  for (const QChar c : language)
    if (c < 'a' || c > 'z') return false;
  return true;
}

/// The whole file as UTF-8 text; "" when it cannot be read.
QString readText(const QString& path) {
  QFile file(path);
  // Text mode converts line endings. A file that cannot be opened adds nothing to the grammar.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
  return QString::fromUtf8(file.readAll());
}
}  // namespace

// The stacks start empty; clear gives each one its top-level entry.
BnfBuilder::BnfBuilder() : wordCount(0) { clear(); }

void BnfBuilder::clear() {
  // Keeps the storage of the stacks and of a text no one else shares: one builder writes every
  // rule of a script in turn.
  groupTypes.resize(1);
  groupTypes.top() = BnfGroup::TopLevel;
  itemCounts.resize(1);
  itemCounts.top() = 0;
  repeatFlags.resize(1);
  repeatFlags.top() = false;
  // A text still shared, such as the copy getBNF handed out, is replaced by a new empty string,
  // since resizing it would first copy it.
  if (text.isDetached())
    text.resize(0);
  else
    text = QString();
  // With no word counted, getBNF answers "" until addWord adds one.
  wordCount = 0;
}

void BnfBuilder::openGroup(BnfGroup type, bool repeat) {
  // The new group is one item of the outer group. That count is raised only by closeGroup, and
  // only once the group has written something.
  const BnfGroup outer = groupTypes.top();
  if ((outer == BnfGroup::Alternatives || outer == BnfGroup::Optional) && itemCounts.top() > 0)
    text += " |";
  // "[" cannot hold the repeat's arguments, and the top level writes no bracket, so both get a "("
  // of their own. A repeated top level becomes " !repeat(...,1,10)".
  if (repeat) {
    text += repeatOpen;
    if (type == BnfGroup::Optional || type == BnfGroup::TopLevel) text += "(";
  }
  if (type == BnfGroup::Optional)
    text += "[";
  else if (type != BnfGroup::TopLevel)
    text += "(";
  // The three stacks are always pushed and popped together, so their sizes stay equal, as loading
  // a saved builder requires.
  groupTypes.push(type);
  itemCounts.push(0);
  repeatFlags.push(repeat);
}

BnfGroup BnfBuilder::closeGroup(BnfGroup type) {
  // The flag is popped first, while itemCounts.top() is still the closing group's own count.
  const bool repeat = repeatFlags.pop();
  bool written = false;
  // A repeated group with no item removes its whole opener rather than writing " !repeat()".
  if (repeat && itemCounts.top() == 0) {
    takeBackRepeat(type);
  } else {
    // For these types the bounds go inside the group's own bracket, before ")".
    if (repeat && (type == BnfGroup::Sequence || type == BnfGroup::Alternatives)) text += repeatBounds;
    written = closeBracket(type);
    // The outer ")" of the wrapper counts as written even though the top level's closeBracket
    // returns false.
    if (repeat && (type == BnfGroup::Optional || type == BnfGroup::TopLevel)) {
      text += QString(repeatBounds) + ")";
      written = true;
    }
  }
  itemCounts.pop();
  // The guard matters when the bottom top-level entry itself is closed and no outer count is left.
  if (written && !itemCounts.isEmpty()) ++itemCounts.top();
  // The popped type is returned; the argument alone decides which brackets are written.
  return groupTypes.pop();
}

void BnfBuilder::takeBackRepeat(BnfGroup type) {
  // Inner groups without words took themselves back, so the text ends with this group's opener.
  QString opener = QString(repeatOpen) + "(";
  if (type == BnfGroup::Optional) opener += "[";
  // For a sequence or alternatives the opener is " !repeat(", which is the group's own bracket; an
  // optional adds "[".
  if (text.endsWith(opener)) text.chop(opener.size());
  // Only the bar of a " |" separator is removed here; the blank before it is kept.
  if (text.endsWith('|')) text.chop(1);
}

bool BnfBuilder::closeBracket(BnfGroup type) {
  // The top level never counts as an item of anything.
  if (type == BnfGroup::TopLevel) return false;
  // A text ending in an opener means nothing was written since it opened. For example, " |("
  // closed at once loses "(" and then "|".
  if (text.endsWith('[') || text.endsWith('(')) {
    text.chop(1);
    if (text.endsWith('|')) text.chop(1);
    return false;
  }
  text += type == BnfGroup::Optional ? "]" : ")";
  return true;
}

void BnfBuilder::addWord(const QString& word) {
  if (word.isEmpty()) return;
  ++wordCount;
  const int count = itemCounts.top();
  const BnfGroup type = groupTypes.top();
  // Items of an optional are alternatives too: "a" and "b" give "[a |b]".
  if (type == BnfGroup::Alternatives || type == BnfGroup::Optional) {
    if (count > 0) text += QLatin1String(" |");
  } else if (count >= 1 && word != QLatin1String("'") && word != QLatin1String("-") && !text.endsWith('\'') &&
             !text.endsWith('-')) {
    text += QLatin1Char(' ');
  }
  text += word;
  itemCounts.top() = count + 1;
}

QString BnfBuilder::getBNF() {
  // Groups opened and closed without any word would leave only brackets, so the text itself is
  // emptied.
  if (wordCount == 0) text = "";
  return text;
}

QString BnfBuilder::generateBNF(const QString& name, const QList<boost::shared_ptr<RuleTree>>& trees) {
  // The name goes between the quotes as it is. The start rule is always called <start>.
  QString result = "#BNF+EMV1.1; \n!grammar \"" + name + "\";\n!start <start>;\n";
  // Only the first tree's language chooses the pronunciation files.
  if (!trees.isEmpty()) xAddDefaultPronunciations(trees.first()->getLanguage(), result);
  for (const boost::shared_ptr<RuleTree>& tree : trees) {
    // QHash order is unspecified, so the order of these lines may vary. A key present in several
    // trees gets one line per tree.
    const QHash<QString, QString> pronunciations = tree->getPronunciations();
    for (auto it = pronunciations.constBegin(); it != pronunciations.constEnd(); ++it)
      result += "!pronounce " + it.key() + " PRONAS \"" + it.value() + "\";\n";
  }
  Sections out;
  writeSlots(trees, out);
  for (const boost::shared_ptr<RuleTree>& tree : trees) writeRuleTree(*tree, out);
  // With no activatable group and no plain rule, the start rule points at <VOID>.
  const QString start = out.start.isEmpty() ? QString("<VOID>") : out.start;
  result += out.declarations + "<start>:" + start + ";\n" + out.definitions;
  KU_LOG_INFO(modelLog) << RuleTree::getStatistics(trees);
  return result;
}

void BnfBuilder::writeSlots(const QList<boost::shared_ptr<RuleTree>>& trees, Sections& out) {
  QSet<QString> names;
  // The union declares a dynamic concept shared by several trees only once; the name is written
  // lowercased.
  for (const boost::shared_ptr<RuleTree>& tree : trees) names.unite(tree->getDynamicConcepts());
  for (const QString& concept : names) out.declarations += "!slot<" + concept.toLower() + ">;\n";
}

void BnfBuilder::writeRuleTree(const RuleTree& tree, Sections& out) {
  // writeRuleGroup and writeSubRuleGroups put their group lines in front of every definition
  // written so far, including those of earlier trees.
  writeConceptRules(tree, out);
  writePlainRules(tree, out);
  writeRuleGroup(tree, RuleType::Trigger, out);
  writeRuleGroup(tree, RuleType::Private, out);
  writeRuleGroup(tree, RuleType::DynamicConcept, out);
  writeSubRuleGroups(tree, out);
}

void BnfBuilder::writeConceptRules(const RuleTree& tree, Sections& out) {
  // Concept rules are only defined. They join neither the start rule nor the activatable
  // declarations.
  for (const Rule* rule : tree.getRules(RuleType::Concept)) out.definitions += rule->getGrammar();
}

void BnfBuilder::writePlainRules(const RuleTree& tree, Sections& out) {
  for (const Rule* rule : tree.getRules(RuleType::SuperTriggerModel)) {
    const QString line = rule->getGrammar();
    if (line.isEmpty()) continue;
    out.definitions += line;
    // Each such rule becomes a start alternative of its own, without any group or activation.
    addStartAlternative(out, "<" + rule->getGrammarName() + ">");
  }
}

void BnfBuilder::writeRuleGroup(const RuleTree& tree, RuleType type, Sections& out) {
  QString label;
  QList<Rule*> members;
  if (type == RuleType::Trigger) {
    label = tree.getTriggerKey();
    members = tree.getRules(type);
  } else if (type == RuleType::Private) {
    label = tree.getPrivateKey();
    members = tree.getRules(type);
  } else if (type == RuleType::DynamicConcept) {
    label = tree.getDynamicKey();
    // The dynamic concept rules are only listed in the group line; their grammar lines are not
    // added here.
    members = tree.getDynamicConceptRules();
  } else {
    return;
  }
  const QString group = "<" + label + ">";
  QString line = group + ":";
  int listed = 0;
  for (const Rule* rule : members) {
    const QString grammar = rule->getGrammar();
    if (grammar.isEmpty()) continue;
    if (type != RuleType::DynamicConcept) out.definitions += grammar;
    // The post-increment leaves the bar out before the first name only. Two trigger rules r1 and
    // r2 under key T give "<T>:<r1>|<r2>;".
    if (listed++ > 0) line += "|";
    line += "<" + rule->getGrammarName() + ">";
  }
  // A group whose rules all have an empty grammar writes no line, no declaration and no start
  // alternative.
  if (listed == 0) return;
  out.definitions = line + ";\n" + out.definitions;
  out.declarations += "!activatable" + group + ";\n";
  addStartAlternative(out, group);
}

void BnfBuilder::writeSubRuleGroups(const RuleTree& tree, Sections& out) {
  // The map orders groups by the text of their keys. Rules with an empty grammar never get a
  // group.
  QMap<QString, QList<Rule*>> groups;  // by label, in ascending order
  for (Rule* rule : tree.getRules(RuleType::SubRule))
    if (!rule->getGrammar().isEmpty()) groups[tree.getSubRuleKey(rule->getParentId())].append(rule);
  if (groups.isEmpty()) return;
  // The parent group's key comes from the parent id -1.
  const QString parent = "<" + tree.getSubRuleKey(-1) + ">";
  QString line = parent + ":";
  QString groupLines;
  for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
    const QString group = "<" + it.key() + ">";
    out.declarations += "!activatable" + group + ";\n";
    if (it != groups.constBegin()) line += "|";
    line += group;
    groupLines += group + ":";
    for (int i = 0; i < it.value().size(); ++i) {
      out.definitions += it.value()[i]->getGrammar();
      if (i > 0) groupLines += "|";
      groupLines += "<" + it.value()[i]->getGrammarName() + ">";
    }
    groupLines += ";\n";
  }
  // The order is the parent line, then one line per group, then the earlier definitions.
  out.definitions = line + ";\n" + groupLines + out.definitions;
  addStartAlternative(out, parent);
}

void BnfBuilder::addStartAlternative(Sections& out, const QString& name) {
  // The first alternative gets no bar, giving for example "<A>|<B>".
  if (!out.start.isEmpty()) out.start += "|";
  out.start += name;
}

void BnfBuilder::xAddDefaultPronunciations(const QString& language, QString& output) {
  // The code becomes part of two file paths: only a plain language code may name a file.
  if (!isLanguageCode(language)) {
    KU_LOG_WARNING(modelLog) << "No pronunciation file for the language code \"" << language
                             << "\": a code is three lowercase letters";
    return;
  }
  // The default file comes first and the user's is appended after it.
  const QString defaults = findDataFile("dialog/pronunciations_" + language + ".bnf");
  if (!defaults.isEmpty()) output += readText(defaults);
  const QString user = QString::fromStdString(ku::path::userWritableDataPath("", "")) + "/dialog/phonetic_" +
                       language + ".bnf";
  // A user file that exists but cannot be read is still logged and appended, as "".
  if (!QFileInfo::exists(user)) return;
  const QString phonetic = readText(user);
  KU_LOG_INFO(dialogLog) << "add phonetic: " << phonetic;
  output += phonetic;
}

QString BnfBuilder::findDataFile(const QString& relativePath) {
  // The first folder, in the order dataPaths lists them, that holds the file wins.
  for (const std::string& folder : ku::path::dataPaths("", false)) {
    const QString path = QString::fromStdString(folder) + "/" + relativePath;
    if (QFileInfo::exists(path)) return path;
  }
  return QString();
}

}  // namespace Dialog
}  // namespace RZ
