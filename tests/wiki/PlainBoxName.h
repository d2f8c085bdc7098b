// A box name by its plain definition, the reference the faster gathering is compared with, and
// random names to compare them on.
#pragma once

#include <QString>
#include <QStringList>
#include <random>

namespace rztest {

/// The words joined, and after each word that holds "Infobox", every "Infobox_" and then every
/// "Infobox" taken out of the whole name.
inline QString plainBoxName(const QStringList& words) {
  QString name;
  for (const QString& word : words) {
    name += word;
    if (word.contains("Infobox")) name.remove("Infobox_").remove("Infobox");
  }
  return name;
}

/// 1 to `mostWords` words, each of 1 to 6 pieces drawn from `pieces`.
inline QStringList randomWords(std::mt19937& random, const QStringList& pieces, int mostWords) {
  QStringList words;
  for (int w = 1 + static_cast<int>(random() % mostWords); w > 0; --w) {
    QString word;
    for (int p = 1 + random() % 6; p > 0; --p) word += pieces[static_cast<int>(random() % pieces.size())];
    words << word;
  }
  return words;
}

}  // namespace rztest
