// A call in a rule's answer: a function id, the topic that holds the call and one answer
// instantiator per argument. Its item (the plain call item) has the function id as type and the
// arguments rendered as text as parameters, for the host to carry out; each call advances every
// argument to its next alternative. The subclasses that act inside the model build on the same
// plain call item.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

#include <QStringList>

namespace RZ {
namespace Dialog {

class NFA;
class NfaInstantiator;

/// Function ids: the code of each call a script can make, which is also the type of its item.
namespace FunctionId {
const int GetProposal = 6;  // also the same and the previous proposal
const int TranslationTo = 7;
const int TranslationFrom = 8;
const int Exit = 9;
const int Out = 11;  // made by the output call, which has no name of its own
const int GotoProposal = 12;
const int GotoRandom = 13;
const int GotoReactivate = 14;
const int GotoTagList = 15;
const int GotoTopic = 16;
const int Link = 17;
const int Activate = 20;
const int Deactivate = 21;
const int AddToConcept = 22;
const int Enumerate = 23;
const int Size = 24;
const int Script = 25;
const int Html = 26;
const int ClearConcept = 27;
const int SwitchFocus = 28;
const int RunBehavior = 29;
const int Background = 30;
const int IsInConcept = 31;
const int RemoveFromConcept = 32;
const int Wiki = 33;
const int Affectation = 34;
const int Clear = 35;  // an assignment of the empty value
const int Keep = 43;
const int StartPush = 44;
const int StopPush = 45;
const int TopicRandom = 47;
const int Play = 49;
const int GotoInTopic = 50;  // the goto that may name the target topic
const int TopicTagReactivate = 51;
const int NoPick = 52;
const int Pick = 53;
const int NoStack = 54;
const int Replace = 55;
const int AddWord = 56;
const int SayTime = 57;
const int Interpret = 58;
const int DeactivateTopic = 60;
const int DeactivateTopicProposal = 61;
const int AnimatedSpeech = 62;
const int PCall = 63;
const int SCall = 64;
const int Call = 65;
const int Generate = 66;
const int AddKnowledge = 67;
const int UpdateKnowledge = 68;
const int QueryKnowledge = 70;
const int ContainsKnowledge = 71;
const int RemoveKnowledge = 72;
const int RequiredInfos = 73;
const int Break = 75;
const int Functor = 76;
const int Sparql = 77;
const int Context = 78;
const int SetUserInfo = 80;
const int GetUserInfo = 81;
const int HasUserInfo = 82;
const int RemoveUserInfo = 83;
const int TriggerApplication = 84;
const int LearnBehavior = 85;
}  // namespace FunctionId

class DlgFunction : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgFunction);
  DlgFunction() : DlgFunction(QString(), 0, QString()) {}

public:
  /// A call without arguments.
  DlgFunction(const QString& text, int functionId, const QString& topic);
  /// Frees every argument's NFA.
  ~DlgFunction() override;

  /// Appends an argument over the NFA, which the element now owns.
  void addArgument(NFA* automaton);
  /// Starts every argument's alternatives over.
  void resetArguments();
  int getFunctionId() const;
  QString getTopic() const;

  bool isType(int kind) const override;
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

  int functionId;                     // item type of the call
  QString topic;                      // topic holding the call; empty for a functor
  QList<NfaInstantiator*> arguments;  // one per argument, in order; owned with their NFAs
};

}  // namespace Dialog
}  // namespace RZ
