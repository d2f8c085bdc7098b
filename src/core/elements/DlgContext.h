// A context call ("context"): a plain call with a class and a kind code of its own; it passes
// without input and equals only itself.
#pragma once

#include "core/elements/DlgFunction.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgContext : public DlgFunction {
private:
  RZ_ARCHIVE_ACCESS(DlgContext);
  DlgContext() : DlgContext(QString(), ItemType::None, QString()) {}

public:
  /// A call of id 78.
  DlgContext(const QString& text, ItemType functionId, const QString& topic);

  bool isType(ElementKind kind) const override;
  /// The same object.
  bool isEqual(const DlgElement* other) const override;
};

}  // namespace Dialog
}  // namespace RZ
