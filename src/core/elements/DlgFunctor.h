// A function defined in the script ("definedFunction") and its calls ("usedFunction"). The
// definition is registered by name; every call site gets an element of its own made from it, so
// each call binds its own arguments while all of them share the definition's parameter names and
// body. Instantiating a call pushes each argument onto the variable of the parameter's name,
// instantiates the body and pops the variables again: the parameters are bound only while the
// body runs.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgFunctor : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgFunctor);
  DlgFunctor() : DlgFunctor(QString(), boost::shared_ptr<DataManager>(), QStringList()) {}

public:
  /// A definition with its parameter names and an empty body. The data manager may be empty:
  /// the body is then instantiated without binding the parameters.
  DlgFunctor(const QString& name, const boost::shared_ptr<DataManager>& dataManager,
             const QStringList& parameters);

  /// A new call element without arguments, sharing this functor's parameter names and body (also
  /// a body set later). The caller owns it.
  DlgFunctor* createCall() const;
  /// Gives the body its automaton (the answer automaton of the defining rule, which keeps it).
  void setBody(NFA* automaton);
  QStringList getParameters() const;
  /// The body, shared by the definition and its calls; never null.
  const NfaInstantiator& getBody() const { return *body; }

  bool isType(ElementKind kind) const override;
  /// A group item (type 79) of the body's items, with the parameters bound to this call's
  /// arguments; an argument missing from the call binds the empty text.
  OutputCommand instantiate() override;
  /// Keeps the data manager.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

private:
  /// Pops the variables of the parameters.
  void xUnbind();
  /// A call sharing the body.
  DlgFunctor(const QString& name, const boost::shared_ptr<DataManager>& dataManager,
             const QStringList& parameters, const boost::shared_ptr<NfaInstantiator>& body);

  boost::shared_ptr<DataManager> dataManager;  // may be empty
  QStringList parameters;                      // parameter names, in order
  boost::shared_ptr<NfaInstantiator> body;     // shared by the definition and its calls; NFA not owned
};

}  // namespace Dialog
}  // namespace RZ
