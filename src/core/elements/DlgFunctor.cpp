// A script-defined function and its calls.
#include "core/elements/DlgFunctor.h"

#include "core/automata/NfaInstantiator.h"
#include "data/DataManager.h"

namespace RZ {
namespace Dialog {

// A definition starts with a new, empty body; every call made from it shares that body through the
// shared pointer.
DlgFunctor::DlgFunctor(const QString& name, const boost::shared_ptr<DataManager>& dataManager,
                       const QStringList& parameters)
    : DlgFunctor(name, dataManager, parameters, boost::shared_ptr<NfaInstantiator>(new NfaInstantiator())) {}

DlgFunctor::DlgFunctor(const QString& name, const boost::shared_ptr<DataManager>& dataManager,
                       const QStringList& parameters, const boost::shared_ptr<NfaInstantiator>& body)
    : DlgFunction(name, ItemType::Functor, QString()), dataManager(dataManager), parameters(parameters),
      body(body) {}

// The call shares the body object, so a later setBody on the definition also changes every call
// made earlier.
DlgFunctor* DlgFunctor::createCall() const { return new DlgFunctor(text, dataManager, parameters, body); }

void DlgFunctor::setBody(NFA* automaton) { body->setNfa(automaton); }

QStringList DlgFunctor::getParameters() const { return parameters; }

bool DlgFunctor::isType(ElementKind kind) const { return kind == ElementKind::Functor; }

OutputCommand DlgFunctor::instantiate() {
  const QStringList arguments = callParameters();
  // Arguments bind by position: for parameters (a, b) and the one argument "x", a is bound to "x"
  // and b to the empty string; arguments beyond the parameters are rendered but not bound.
  if (dataManager)
    for (int i = 0; i < parameters.size(); ++i) dataManager->pushVariable(parameters[i], arguments.value(i));
  QList<OutputCommand> items;
  try {
    // Without a body, the call gives an empty list of items.
    if (body->getNfa()) body->next(items, false);
  } catch (...) {
    xUnbind();  // a body past a walk's bound leaves the variables as it found them
    throw;
  }
  // Each bound parameter is popped once, both on the normal path and on the throwing one above.
  xUnbind();
  return OutputCommand(items);
}

void DlgFunctor::xUnbind() {
  if (dataManager)
    for (const QString& name : parameters) dataManager->popVariable(name);
}

void DlgFunctor::setServices(const boost::shared_ptr<DataManager>& manager, const ku::AnyObject&,
                             const ku::AnyObject&) {
  dataManager = manager;
}

}  // namespace Dialog
}  // namespace RZ
