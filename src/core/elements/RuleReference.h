// The rule-id list shared by labels (DlgTag) and input references (DlgIn): the ids of the rules
// an element points at, in the order added.
#pragma once

#include <QList>
#include <QString>

namespace RZ {
namespace Dialog {

/// The id at the index; with an empty list logs at warning level on the category, with the
/// function name, the text `kind` + `name` + "does not point to any rule", and answers -1.
int pointedRule(const QList<int>& rules, int index, const char* category, const char* function,
                const QString& kind, const QString& name);

}  // namespace Dialog
}  // namespace RZ
