// Templates of the page.
#include "wiki/InfoBox.h"

#include "wiki/WKContext.h"

#include <QStringList>

namespace RZ {
namespace Dialog {

namespace {
/// Templates that write one value from their parts.
const QStringList ValueTemplates = {QStringLiteral("unité"), QStringLiteral("date"),
                                    QStringLiteral("datedenaissance"), QStringLiteral("formatnum")};
}  // namespace

InfoBox::InfoBox(WKContext& context) : WKElement(QStringLiteral("Model")), context(context) {}

void InfoBox::close(WKElementStack& stack) {
  // The name is matched in lower case, so "Date" and "DATE" are both value templates.
  const QString lowered = name.toLower();
  if (ValueTemplates.contains(lowered)) {
    QString value;
    // The fields' names, not their texts, make the value. For example, fields "12" and "mai" give
    // "12 mai ".
    for (const auto& child : children) value += child->getName() + ' ';
    children.clear();
    giveWordBelow(stack, value);
  } else if (lowered == QLatin1String("lang")) {
    // With fewer than two fields, the box is popped and nothing is given below.
    if (children.size() < 2) {
      if (!stack.isEmpty()) stack.removeLast();
      return;
    }
    const QString value = children[1]->getName();
    children.clear();
    giveWordBelow(stack, value);
  } else if (!stack.isEmpty()) {
    // Any other template pops itself and is handed to the new top through eat. A box below keeps
    // it only if its kind is "variable".
    const boost::shared_ptr<WKElement> self = stack.takeLast();
    if (!stack.isEmpty()) stack.last()->eat(self);
  }
}

void InfoBox::eat(const boost::shared_ptr<WKElement>& element) {
  if (element->getKind() != QLatin1String("variable")) return;
  // The kind is checked as each field arrives, so a box that becomes "Infobox" later stores only
  // the fields that come after.
  if (kind == QLatin1String("Infobox")) context.storeField(name, element->getName(), element->getText());
  children.append(element);
}

}  // namespace Dialog
}  // namespace RZ
