// Template and link fields.
#include "wiki/BoxVariable.h"

#include "platform/Log.h"

namespace RZ {
namespace Dialog {

BoxVariable::BoxVariable() : WKElement(QStringLiteral("variable")), equalSeen(false) {}

// The name is set once, not after each word: a name sharing the buffer would make every later
// word copy the whole buffer.
void BoxVariable::appendToName(const QString& word) { nameBuffer += word + ' '; }

QString BoxVariable::completeName() {
  name = nameBuffer;
  return name;
}

void BoxVariable::eatName(const QString& word) { text += word + ' '; }

void BoxVariable::eatWord(const QString& word) { text += word + ' '; }

void BoxVariable::eatEqual() { equalSeen = true; }

void BoxVariable::close(WKElementStack& stack) {
  if (stack.isEmpty()) return;
  const boost::shared_ptr<WKElement> self = stack.takeLast();
  if (stack.isEmpty()) {
    KU_LOG_AT(ku::log::Level::Error, "Dialog", "RZ::Dialog::BoxVariable::close") << "Cannot give variable";
    return;
  }
  stack.last()->eat(self);
}

}  // namespace Dialog
}  // namespace RZ
