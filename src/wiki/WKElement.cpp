// The base page element.
#include "wiki/WKElement.h"

namespace RZ {
namespace Dialog {

WKElement::WKElement(const QString& kind) : kind(kind) {}

// The destructor is virtual, so deleting through a WKElement pointer also runs the subclass
// destructor.
WKElement::~WKElement() = default;

void WKElement::eatName(const QString&) {}

void WKElement::eatElement(const boost::shared_ptr<WKElement>&) {}

void WKElement::eatEqual() {}

void WKElement::close(WKElementStack&) {}

void WKElement::eatWord(const QString&) {}

void WKElement::eat(const boost::shared_ptr<WKElement>&) {}

QString WKElement::getKind() const { return kind; }

void WKElement::setKind(const QString& newKind) { kind = newKind; }

QString WKElement::getName() const { return name; }

void WKElement::setName(const QString& newName) { name = newName; }

QString WKElement::getText() const { return text; }

void WKElement::giveWordBelow(WKElementStack& stack, const QString& word) {
  // An empty stack is left as it is. When the element is alone on the stack, it is popped and the
  // word is lost.
  if (stack.isEmpty()) return;
  // `self` keeps the popped element alive until the call returns, since the caller may be running
  // one of its methods.
  const boost::shared_ptr<WKElement> self = stack.takeLast();
  if (!stack.isEmpty()) stack.last()->eatWord(word);
}

}  // namespace Dialog
}  // namespace RZ
