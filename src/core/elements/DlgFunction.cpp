// A call in a rule's answer.
#include "core/elements/DlgFunction.h"

#include "core/automata/NFA.h"
#include "core/automata/NfaInstantiator.h"
#include "value/AbandonedLoad.h"

namespace RZ {
namespace Dialog {

DlgFunction::DlgFunction(const QString& text, ItemType functionId, const QString& topic)
    : DlgElement(text), functionId(functionId), topic(topic) {}

DlgFunction::~DlgFunction() {
  // While an abandoned load is underway the arguments and their automata are not freed.
  if (AbandonedLoad::underway()) return;
  for (NfaInstantiator* argument : arguments) {
    argument->destroyNfa();
    delete argument;
  }
}

void DlgFunction::addArgument(NFA* automaton) {
  // A null automaton yields no element, so it is kept as an argument as it is; one that gives up a
  // single element is deleted, and that element becomes the argument.
  DlgElement* only = automaton ? automaton->takeOnlyElement() : nullptr;
  if (!only) {
    arguments.push_back(new NfaInstantiator(automaton));
    return;
  }
  delete automaton;
  addArgument(only);
}

void DlgFunction::addArgument(DlgElement* element) { arguments.push_back(new NfaInstantiator(element)); }

void DlgFunction::resetArguments() {
  for (NfaInstantiator* argument : arguments) argument->reset();
}

ItemType DlgFunction::getFunctionId() const { return functionId; }

QString DlgFunction::getTopic() const { return topic; }

bool DlgFunction::isType(ElementKind kind) const { return kind == ElementKind::Function; }

bool DlgFunction::match(const QString& token) { return token.isEmpty(); }

OutputCommand DlgFunction::instantiate() { return call(); }

OutputCommand DlgFunction::call() {
  OutputCommand item(functionId, callParameters());
  item.setReserved1(topic);
  return item;
}

QStringList DlgFunction::callParameters() {
  QStringList parameters;
  for (NfaInstantiator* argument : arguments) {
    QString value;
    // Each argument moves on to its next alternative, so two calls of the same element can give
    // different parameters.
    argument->nextText(value, functionId == ItemType::Affectation);
    parameters << value;
  }
  return parameters;
}

bool DlgFunction::passesWhenResolved(const QString& token) {
  // Matching instantiates the element, so its arguments advance just as they would for an answer.
  return token.isEmpty() && instantiate().getType() != ItemType::Unresolved;
}

OutputCommand DlgFunction::unresolved() const { return OutputCommand(ItemType::Unresolved, text); }

bool DlgFunction::isEqual(const DlgElement* other) const {
  // Assumes `other` is a function element.
  const DlgFunction* function = static_cast<const DlgFunction*>(other);
  // Arguments are compared by pointer: two calls with equal but separate argument automata are not
  // equal.
  return text == function->text && functionId == function->functionId && topic == function->topic &&
         arguments == function->arguments;
}

void DlgFunction::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                              const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
