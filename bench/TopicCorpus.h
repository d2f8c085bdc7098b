// The generated corpus of the tool benchmarks: a shared lexicon file of concepts and topic files
// of trigger rules that mix lexicon concepts, choices and optional words.
#pragma once

#include "core/rules/RuleTree.h"
#include "model/DialogModel.h"
#include "parser/DialogParser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <utility>

namespace bench {

const int corpusFiles = 1000;     // topic files of the corpus
const int rulesPerFile = 10;      // trigger rules of each topic file
const int lexiconConcepts = 20;   // concepts of the shared lexicon

/// The shared lexicon: concepts c0..c19 of five words each.
inline QString lexicon() {
  QString text = "topic: ~lexicon()\nlanguage: enu\n";
  for (int c = 0; c < lexiconConcepts; ++c)
    text += QString("concept:(c%1) [a%1 b%1 c%1 \"d%1 e%1\" f%1]\n").arg(c);
  return text;
}

/// Topic file number `n`: ten triggers mixing lexicon concepts, choices and optional words.
inline QString corpusTopic(int n) {
  QString text = QString("topic: ~t%1()\nlanguage: enu\n").arg(n);
  for (int r = 0; r < rulesPerFile; ++r) {
    const int c = (n + r) % lexiconConcepts;
    text += QString("u:(~c%1 {please} [tell show] me r%2) ok\n").arg(c).arg(r);
  }
  return text;
}

/// Writes the text as UTF-8 at the path, making its folders.
inline void writeFile(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text.toUtf8());
}

/// Writes the lexicon and every topic file under the root, one folder per topic.
inline void writeCorpus(const QString& root) {
  writeFile(root + "/lexicon_enu.top", lexicon());
  for (int n = 0; n < corpusFiles; ++n) writeFile(QString("%1/t%2/t%2_enu.top").arg(root).arg(n), corpusTopic(n));
}

/// Parses the corpus's scripts under the root in path order (the lexicon first, as the tool loads
/// it) and loads each one that parses into the model; answers the trees loaded.
inline QList<boost::shared_ptr<RZ::Dialog::RuleTree>> loadCorpus(RZ::Dialog::DialogModel& model, const QString& root) {
  QStringList paths;
  QDirIterator files(root, {"*_enu.top"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) paths.append(files.next());
  paths.sort();
  RZ::Dialog::DialogParser parser;
  QList<boost::shared_ptr<RZ::Dialog::RuleTree>> trees;
  for (const QString& path : paths) {
    QList<RZ::Dialog::Instruction> instructions;
    QList<RZ::Dialog::Error> errors;
    QStringList includes;
    if (parser.parse(path, instructions, errors, includes)) trees.append(model.loadTopic(std::move(instructions)));
  }
  return trees;
}

}  // namespace bench
