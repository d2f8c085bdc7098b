// The open wildcard "*": it stands for one input word or punctuation mark at a time; the
// automaton loops over it for longer spans. It shows as "<...>" in example sentences.
#pragma once

#include "core/elements/DlgElement.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class DlgOpen : public DlgElement {
private:
  RZ_ARCHIVE_ACCESS(DlgOpen);
  DlgOpen() : DlgOpen(QString()) {}

public:
  explicit DlgOpen(const QString& text);

  /// "<...>".
  const QString& getSurfaceForm() const override;
  /// Type 1 with "<...>".
  OutputCommand instantiate() override;
  bool isType(ElementKind kind) const override;
  /// True for any non-empty token.
  bool match(const QString& token) override;
  /// Takes the first input element when it is a word, number or punctuation mark; the capture is
  /// its text. The distance is not written.
  bool consume(QList<DlgElement*>& input, QString& capture, float* distance) override;
  /// False.
  bool consumeString(QString& input, QString& capture) override;
  /// 1.
  double getInsertWeight() const override;
  /// 1.
  double getDeleteWeight() const override;
  void setServices(const boost::shared_ptr<DataManager>& dataManager, const ku::AnyObject& knowledge,
                   const ku::AnyObject& userInfo) override;
};

}  // namespace Dialog
}  // namespace RZ
