// The type codes of output items. A function call's item carries its function id as its type, so
// the codes below are the types that are not a call's own, and those the system itself acts on.
#pragma once

namespace RZ {
namespace Dialog {

/// Output item types that elements and instantiators produce.
namespace ItemType {
const int None = 0;             // produces nothing
const int Text = 1;             // one text to say
const int Concept = 3;          // a concept reference; the concept's own words follow
const int TopicName = 10;       // names the topic that answered
const int ActiveTag = 18;       // an active label
const int Unresolved = 19;      // the element cannot produce its output
const int Affectation = 34;     // a variable's name and value handed to the host
const int Scope = 42;           // appended by the instantiators after an answer
const int DynamicConcept = 48;  // a dynamic concept that holds an automaton
const int ConceptValue = 62;    // a concept's value with the concept's name
const int Group = 79;           // the items of a group, as children
}  // namespace ItemType

}  // namespace Dialog
}  // namespace RZ
