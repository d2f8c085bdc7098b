// The common interface of every script element: a word, a concept reference, a wildcard, a
// label, a function call and so on. Elements are created and owned by the element manager, which
// keeps one object per kind, language and text, so automata label their nodes and edges with
// plain element pointers. Matchers ask an element whether it accepts a token; instantiators ask
// it for its output item. The kind codes answered by isType are listed below.
#pragma once

#include "parser/ItemType.h"
#include "parser/OutputCommand.h"
#include "platform/GenericObject.h"
#include "value/ArchiveAccess.h"

#include <QList>
#include <QString>
#include <QTime>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class DataManager;

/// Kind codes answered by DlgElement::isType.
enum class ElementKind : int {
  Word = 0,
  Event = 1,
  Open = 2,
  Variable = 3,
  Preference = 4,
  Concept = 5,
  Dynamic = 6,
  In = 7,
  Out = 8,  // the output call: no element class answers it
  Function = 9,
  Enumerate = 10,
  Affectation = 11,
  Condition = 12,
  Tag = 13,
  Wiki = 14,
  Property = 15,
  AnimatedSpeech = 16,
  Goto = 17,
  Priority = 18,
  Exact = 19,
  Empty = 20,
  Punctuation = 21,
  Query = 22,
  Functor = 25,
  Context = 26,
};

/// The kind of a code read back; any code is kept as it is.
inline ElementKind elementKindFromCode(int code) { return static_cast<ElementKind>(code); }

class DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgElement);

public:
  explicit DlgElement(const QString& text);
  virtual ~DlgElement();
  DlgElement(const DlgElement&) = delete;
  DlgElement& operator=(const DlgElement&) = delete;

  /// The element's text (word, concept name, label, ...).
  virtual const QString& getText() const;
  /// What the element shows in example sentences; empty by default.
  virtual const QString& getSurfaceForm() const;
  /// The element's output item; type 0 with no parameters by default.
  virtual OutputCommand instantiate();
  /// Runs the side effect of an element whose item was unresolved; nothing by default.
  virtual void execute();
  /// True when the element is of that kind code.
  virtual bool isType(ElementKind kind) const = 0;
  /// True for a concept, dynamic ones included: the elements that are DlgConcept objects.
  bool isConcept() const;
  /// True when the element accepts one token of input; the empty token is asked when a path
  /// would pass the element without consuming input.
  virtual bool match(const QString& token) = 0;
  /// Takes input from the front of `input` on success; by default `match` of the empty text,
  /// leaving the arguments untouched.
  virtual bool consume(QList<DlgElement*>& input, QString& capture, float* distance);
  /// The same over the phonetic keys of the input; by default `match` of the empty text.
  virtual bool consumeString(QString& input, QString& capture);
  /// Starts (true) or stops listening for the element's outside trigger; nothing by default.
  virtual void subscribe(bool on, const QString& owner);
  /// Cost of leaving the element unmatched in approximate matching; 0 by default.
  virtual double getInsertWeight() const;
  /// Cost of an extra input element aligned against this one; 0 by default.
  virtual double getDeleteWeight() const;
  /// How often the tokenizer produced the element; 0 by default.
  virtual int getFrequency() const;
  /// Marks an event raised or cleared; nothing by default.
  virtual void setRaised(bool raised, const QTime& when);
  /// Label equality of the automata; the caller compares elements of the same kind only.
  virtual bool isEqual(const DlgElement* other) const;
  /// Hands the run-time services over after a model was built or loaded.
  virtual void setServices(const boost::shared_ptr<DataManager>& dataManager,
                           const ku::AnyObject& knowledge, const ku::AnyObject& userInfo) = 0;

protected:
  /// A shared empty text for the accessors that answer a reference.
  static const QString& emptyText();

  QString text;  // what the element stands for; its meaning depends on the class
};

}  // namespace Dialog
}  // namespace RZ
