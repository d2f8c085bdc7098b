// A model whose rules are also matched by a small statistical model: the model files of
// SmallStatisticalModel.h, an index of the given rules' words, and the semantic switch and path
// pointing at them, so that compiling builds the statistical model (match mode 3).
#pragma once

#include "core/rules/Rule.h"
#include "language/StatisticalSim.h"
#include "model/DialogModel.h"
#include "support/SmallStatisticalModel.h"
#include "support/TempDir.h"

#include <QFile>
#include <QList>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace rztest {

/// Writes the statistical model under `root` with the index of the rules `ids` of `model`, turns
/// the semantic switch on and points the model path at `root`. The caller turns the switch off.
inline void useSmallSemanticModel(RZ::Dialog::DialogModel& model, const TempDir& root, const QList<int>& ids) {
  writeSmallStatisticalModel(root);
  // The snapshot of the rules' vectors that compilation loads.
  RZ::Dialog::StatisticalSim index;
  ASSERT_TRUE(index.setModel(root.path(), "enu"));
  std::map<int, std::vector<std::string>> words;
  for (int id : ids) {
    for (const QString& word : model.getRule(id)->getLexicon()) words[id].push_back(word.toStdString());
  }
  ASSERT_TRUE(index.rebuildIndex(words));
  ASSERT_TRUE(QFile::rename(QString::fromStdString(root.file("enu/model/newindex")),
                            QString::fromStdString(root.file("enu/model/index"))));
  RZ::Dialog::DialogModel::setUseSemanticModel(true);
  RZ::Dialog::DialogModel::setSemanticModelPath(QString::fromStdString(root.path()), "enu");
}

}  // namespace rztest
