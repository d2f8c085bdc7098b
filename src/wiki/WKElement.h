// A page element of the wiki walk: the page body, an open template, link or template field.
// WKParser keeps them on a stack and hands every record to the top one; a closing record makes
// the top hand its result to the element below, as a word or as the finished element itself.
// The base takes and gives nothing.
#pragma once

#include <QList>
#include <QString>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class WKElement;
using WKElementStack = QList<boost::shared_ptr<WKElement>>;

class WKElement {
public:
  explicit WKElement(const QString& kind);
  virtual ~WKElement();

  /// Takes a word of the element's name; the base drops it.
  /// Kept in every element's interface; the page walk never calls it.
  virtual void eatName(const QString& word);
  /// Takes a finished element; the base drops it.
  /// Kept in every element's interface; the page walk never calls it.
  virtual void eatElement(const boost::shared_ptr<WKElement>& element);
  /// Takes a "=" separator; the base ignores it.
  virtual void eatEqual();
  /// Called on the top of `stack` (the element itself) when its closing record comes: pops it
  /// and hands its result down. The base does nothing.
  virtual void close(WKElementStack& stack);
  /// Takes a word of running text; the base drops it.
  virtual void eatWord(const QString& word);
  /// Takes a finished element handed up by a close; the base drops it.
  virtual void eat(const boost::shared_ptr<WKElement>& element);

  /// "Model" or "Infobox" (a template), "body", "variable" (a template field), "link".
  QString getKind() const;
  void setKind(const QString& kind);
  QString getName() const;
  void setName(const QString& name);
  QString getText() const;

protected:
  /// Pops the top of the stack (this element) and gives `word` to the new top, if any.
  static void giveWordBelow(WKElementStack& stack, const QString& word);

  QString kind;  // as getKind
  QString name;  // the template's name, the field's name or the link's target
  QString text;  // the words given to the element, each followed by one blank
};

}  // namespace Dialog
}  // namespace RZ
