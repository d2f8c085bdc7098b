// Look-ups of the translation table.
#include "model/Translation.h"

namespace RZ {
namespace Dialog {

// Nothing to set up: `table` starts as an empty map.
Translation::Translation() = default;

void Translation::setTranslation(const QString& language, const QString& key, const QString& text) {
  languageTable(language)[key] = text;
}

QString Translation::translate(const QString& language, const QString& key) {
  return languageTable(language)[key];
}

QString Translation::translateBack(const QString& language, const QString& text) {
  const QMap<QString, QString>& texts = languageTable(language);
  // A linear scan over the language's table in ascending key order, so the first hit is the
  // smallest matching key; each reverse look-up costs time in proportion to the table's size.
  for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
    if (it.value() == text)
      return it.key();
  return QString();
}

// QMap::operator[] default-constructs an empty inner map for an unseen language code, and the
// returned reference points at the entry stored in `table`.
QMap<QString, QString>& Translation::languageTable(const QString& language) { return table[language]; }

}  // namespace Dialog
}  // namespace RZ
