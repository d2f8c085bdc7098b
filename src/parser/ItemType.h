// The output item types. An item is one text to say, a reference, a marker the system itself acts
// on, or a call for the host to carry out: a function element's id is the type of its item, so
// the function ids (and the operator codes of conditions, which are function ids too) are types
// of this one enumeration. Some types share a code: an item of code 62 is a concept value when an
// instantiator makes it and an animated-speech call when a function element does.
#pragma once

namespace RZ {
namespace Dialog {

enum class ItemType : int {
  None = 0,             // produces nothing
  Text = 1,             // one text to say
  Concept = 3,          // a concept reference; the concept's own words follow
  GetProposal = 6,      // also the same and the previous proposal
  TranslationTo = 7,
  TranslationFrom = 8,
  Exit = 9,
  TopicName = 10,       // names the topic that answered
  Out = 11,             // made by the output call, which has no name of its own
  GotoProposal = 12,
  GotoRandom = 13,
  GotoReactivate = 14,
  GotoTagList = 15,
  GotoTopic = 16,
  Link = 17,
  ActiveTag = 18,       // an active label
  Unresolved = 19,      // the element cannot produce its output
  Activate = 20,
  Deactivate = 21,
  AddToConcept = 22,
  Enumerate = 23,
  Size = 24,
  Script = 25,
  Html = 26,
  ClearConcept = 27,
  SwitchFocus = 28,
  RunBehavior = 29,
  Background = 30,
  IsInConcept = 31,
  RemoveFromConcept = 32,
  Wiki = 33,
  Affectation = 34,
  Clear = 35,           // an assignment of the empty value
  ConditionEqual = 36,
  ConditionDifferent = 37,
  ConditionLess = 38,
  ConditionGreater = 39,
  ConditionExists = 40,
  ConditionNotExists = 41,
  Scope = 42,           // appended by the instantiators after an answer
  Keep = 43,
  StartPush = 44,
  StopPush = 45,
  TopicRandom = 47,
  DynamicConcept = 48,  // a dynamic concept that holds an automaton
  Play = 49,
  GotoInTopic = 50,     // the goto that may name the target topic
  TopicTagReactivate = 51,
  NoPick = 52,
  Pick = 53,
  NoStack = 54,
  Replace = 55,
  AddWord = 56,
  SayTime = 57,
  Interpret = 58,
  DeactivateTopic = 60,
  DeactivateTopicProposal = 61,
  AnimatedSpeech = 62,
  ConceptValue = 62,    // a concept's value with the concept's name
  PCall = 63,
  SCall = 64,
  Call = 65,
  Generate = 66,
  AddKnowledge = 67,
  UpdateKnowledge = 68,
  QueryKnowledge = 70,
  ContainsKnowledge = 71,
  RemoveKnowledge = 72,
  RequiredInfos = 73,
  Break = 75,
  Functor = 76,
  Sparql = 77,
  Context = 78,
  Group = 79,           // the items of a group, as children
  SetUserInfo = 80,
  GetUserInfo = 81,
  HasUserInfo = 82,
  RemoveUserInfo = 83,
  TriggerApplication = 84,
  LearnBehavior = 85,
};

/// The code of the type where it leaves the program (logs, item descriptions, model files).
inline int toCode(ItemType type) { return static_cast<int>(type); }
/// The type of a code read back; any code is kept as it is.
inline ItemType itemTypeFromCode(int code) { return static_cast<ItemType>(code); }

}  // namespace Dialog
}  // namespace RZ
