// A template ("{{ ... }}") of the page. Its fields come to it as finished BoxVariable elements;
// when the template is an infobox, each field the link table knows is stored (through the
// reader's WKContext). A few templates are not boxes but ways of writing a value (dates, units,
// formatted numbers, a language mark): on close they give their parts as a word to the element
// below instead of themselves.
#pragma once

#include "wiki/WKElement.h"

namespace RZ {
namespace Dialog {

class WKContext;

class InfoBox : public WKElement {
public:
  /// A template of kind "Model" whose fields go to `context` (which outlives the box) once the
  /// kind becomes "Infobox".
  explicit InfoBox(WKContext& context);

  /// "unité", "date", "datedenaissance", "formatnum" (any case): gives its fields' names, each
  /// followed by a blank; "lang": gives its second field's name, or nothing with fewer than two
  /// fields; any other template gives itself to the element below.
  void close(WKElementStack& stack) override;
  /// Keeps a field (other elements are dropped); an infobox stores it first.
  void eat(const boost::shared_ptr<WKElement>& element) override;

private:
  WKContext& context;                              // where the fields are stored
  QList<boost::shared_ptr<WKElement>> children;    // fields taken, in order
};

}  // namespace Dialog
}  // namespace RZ
