// The template is gathered into a map ordered by context and text, so equal sentences of several
// rules become one entry and the file comes out in a stable order; it is written in one pass.
#include "matching/PotBuilder.h"

#include "core/elements/DlgElement.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleTree.h"
#include "platform/Log.h"

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle potLog = ku::log::addCategory("Dialog.PotBuilder");

/// Contexts of the entries.
const char* const humanContext = "[HUMAN] ";
const char* const robotContext = "[ROBOT]";
const char* const answerPrefix = "Answer to: ";

/// The standard header entry of a template: the fields a translator fills in, and the UTF-8
/// encoding of every text that follows.
const char* const templateHeader =
    "#, fuzzy\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: PACKAGE VERSION\\n\"\n"
    "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
    "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
    "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
    "\"Language: \\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n"
    "\n";
}  // namespace

PotBuilder::PotBuilder() {}

QString PotBuilder::generatePot(const QList<boost::shared_ptr<RuleTree>>& trees) {
  QMap<QString, boost::shared_ptr<RuleTree>> byTopic;
  for (const boost::shared_ptr<RuleTree>& tree : trees) byTopic.insert(tree->getName(), tree);
  for (const boost::shared_ptr<RuleTree>& tree : byTopic) {
    for (Rule* rule : tree->getRules(RuleType::Trigger))
      if (ModelRule* modelRule = dynamic_cast<ModelRule*>(rule)) collectRule(modelRule, QString());
  }
  QString text;
  QTextStream out(&text);
  for (auto context = entries.constBegin(); context != entries.constEnd(); ++context) {
    for (auto entry = context.value().constBegin(); entry != context.value().constEnd(); ++entry)
      if (!entry.key().isEmpty()) writeEntry(context.key(), entry.key(), entry.value(), out);
  }
  out.flush();
  return text.isEmpty() ? text : templateHeader + text;
}

void PotBuilder::collectRule(ModelRule* rule, const QString& prefix) {
  QList<QList<DlgElement*>> inputs;
  rule->getInputPaths(inputs);
  collectSentences(humanContext + prefix, inputs, rule);
  QList<QList<DlgElement*>> answers;
  rule->getOutputPaths(answers);
  collectSentences(robotContext, answers, rule);
  // Without an answer there is nothing to quote: the sub-rules answer an empty sentence.
  const QString quoted = answers.isEmpty() ? QString() : sentenceText(answers.first());
  for (ModelRule* subRule : rule->getSubRules()) collectRule(subRule, answerPrefix + quoted);
}

void PotBuilder::collectSentences(const QString& context, const QList<QList<DlgElement*>>& paths,
                                  ModelRule* rule) {
  QMap<QString, QList<ModelRule*>>& texts = entries[context];
  for (const QList<DlgElement*>& path : paths) texts[sentenceText(path)].append(rule);
}

QString PotBuilder::sentenceText(const QList<DlgElement*>& elements) {
  QStringList words;
  for (const DlgElement* element : elements) {
    if (element && (element->isType(ElementKind::Word) || element->isType(ElementKind::Punctuation)))
      words.append(element->getText());
  }
  return words.join(' ');
}

QString PotBuilder::escape(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\\': escaped += "\\\\"; break;
      case '"': escaped += "\\\""; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

void PotBuilder::writeEntry(const QString& context, const QString& text, const QList<ModelRule*>& rules,
                            QTextStream& out) {
  out << "#:";
  for (const ModelRule* rule : rules) out << " " << rule->getTopic() << ":" << rule->getId();
  out << "\n#";
  for (const ModelRule* rule : rules) {
    out << ", " << rule->getId() << "=rule:" << rule->getTypeName() << " model:" << rule->getModelName();
    if (rule->getParentId() > -1) out << " father:" << rule->getParentId();
  }
  out << "\nmsgctxt \"" << escape(context) << "\"\n";
  out << "msgid \"" << escape(text) << "\"\nmsgstr \"\"\n\n";
}

}  // namespace Dialog
}  // namespace RZ
