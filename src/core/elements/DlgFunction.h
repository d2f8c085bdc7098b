// A call in a rule's answer: a function id, the topic that holds the call and one answer
// instantiator per argument. Its item (the plain call item) has the function id as type and the
// arguments rendered as text as parameters, for the host to carry out; each call advances every
// argument to its next alternative. The subclasses that act inside the model build on the same
// plain call item.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

#include <QStringList>
#include <vector>

namespace RZ {
namespace Dialog {

class NFA;
class NfaInstantiator;

class DlgFunction : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgFunction);
  DlgFunction() : DlgFunction(QString(), ItemType::None, QString()) {}

public:
  /// A call without arguments.
  DlgFunction(const QString& text, ItemType functionId, const QString& topic);
  /// Frees every argument's NFA.
  ~DlgFunction() override;

  /// Appends an argument over the NFA, which the element now owns. An automaton of one word is
  /// kept as that word until it is used.
  void addArgument(NFA* automaton);
  /// Appends an argument of one element, whose automaton is made when first used.
  void addArgument(DlgElement* element);
  /// Starts every argument's alternatives over.
  void resetArguments();
  /// The arguments, in order.
  const std::vector<NfaInstantiator*>& getArguments() const { return arguments; }
  ItemType getFunctionId() const;
  QString getTopic() const;

  bool isType(ElementKind kind) const override;
  /// True for the empty token.
  bool match(const QString& token) override;
  /// The plain call item: type = function id, the arguments' next texts (with concept values for
  /// an affectation), the topic as first string member.
  OutputCommand instantiate() override;
  /// Texts, ids and topics equal, and the same argument objects.
  bool isEqual(const DlgElement* other) const override;
  /// Ignored.
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;

protected:
  /// The plain call item, whatever the subclass.
  OutputCommand call();
  /// The parameters of the plain call item.
  QStringList callParameters();
  /// True for the empty token when the element's own item is resolved (a remote call is made).
  bool passesWhenResolved(const QString& token);
  /// Type 19 with the element's text.
  OutputCommand unresolved() const;

  ItemType functionId;                // item type of the call
  QString topic;                      // topic holding the call; empty for a functor
  std::vector<NfaInstantiator*> arguments;  // one per argument, in order; owned with their NFAs
};

}  // namespace Dialog
}  // namespace RZ
