// Base behaviour of the element interface: what an element does when its class does not say.
#include "core/elements/DlgElement.h"

namespace RZ {
namespace Dialog {

DlgElement::DlgElement(const QString& text) : text(text) {}

DlgElement::~DlgElement() = default;

const QString& DlgElement::getText() const { return text; }

const QString& DlgElement::getSurfaceForm() const { return emptyText(); }

OutputCommand DlgElement::instantiate() { return OutputCommand(); }

void DlgElement::execute() {}

bool DlgElement::consume(QList<DlgElement*>& /*input*/, QString& /*capture*/, float* /*distance*/) {
  return match(QString());
}

bool DlgElement::consumeString(QString& /*input*/, QString& /*capture*/) { return match(QString()); }

void DlgElement::subscribe(bool /*on*/, const QString& /*owner*/) {}

double DlgElement::getInsertWeight() const { return 0; }

double DlgElement::getDeleteWeight() const { return 0; }

int DlgElement::getFrequency() const { return 0; }

void DlgElement::setRaised(bool /*raised*/, const QTime& /*when*/) {}

bool DlgElement::isConcept() const { return isType(ElementKind::Concept) || isType(ElementKind::Dynamic); }

bool DlgElement::isEqual(const DlgElement* other) const { return text == other->text; }

const QString& DlgElement::emptyText() {
  static const QString empty;
  return empty;
}

}  // namespace Dialog
}  // namespace RZ
