// A small per-language dictionary carried and saved with the dialog model: for each language code,
// a table from a key to the text that stands for it, with the reverse look-up from a text to its
// key. Look-ups create what they do not find (an empty table, an empty entry), so the saved table
// records every pair that was ever asked for.
#pragma once

#include "value/QtArchive.h"

#include <QMap>
#include <QString>

namespace RZ {
namespace Dialog {

class Translation {
public:
  /// An empty table.
  Translation();

  /// Stores `text` under (language, key), replacing an earlier text.
  void setTranslation(const QString& language, const QString& key, const QString& text);

  /// The text stored under (language, key); "" for a pair not stored, which then is stored empty.
  QString translate(const QString& language, const QString& key);

  /// The smallest key of the language whose text is exactly `text`; "" when there is none.
  QString translateBack(const QString& language, const QString& text);

  /// The key-to-text table of the language, created empty when absent.
  QMap<QString, QString>& languageTable(const QString& language);

  template <class Archive>
  void serialize(Archive& ar, const unsigned int /*version*/) {
    ar & table;
  }

private:
  QMap<QString, QMap<QString, QString>> table;  // language code -> key -> text; both ordered
};

}  // namespace Dialog
}  // namespace RZ
