// The parts of a dialog model and the operations that are more than a forward. The sentence file
// is written through one buffer that goes to disk in large blocks: a rule can yield millions of
// lines, and neither a flush per line nor a list of them all in memory would do.
#include "model/DialogModelPrivate.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaStatePool.h"
#include "core/automata/NfaBuilder.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/Tokenizer.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/RuleTree.h"
#include "model/ModelBuilder.h"
#include "platform/Log.h"
#include "value/RZError.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle modelLog = ku::log::addCategory("Dialog.Model.personalData");

/// The rule types a sentence file holds, in the order it lists them.
const int writtenTypes[] = {RuleType::Trigger, RuleType::SuperTrigger, RuleType::Private,
                            RuleType::SubRule, RuleType::Concept};

/// Bytes gathered before the sentence file's buffer goes to disk: small enough that the block is
/// still in the cache when the system copies it.
const int flushThreshold = 1 << 16;

/// Appends the lines of one rule to `buffer`, writing it out whenever it grows past the
/// threshold; answers the number of lines.
int writeRuleSentences(const ModelRule& rule, int limit, QFile& file, QByteArray& buffer,
                       const std::shared_ptr<DfaStatePool>& pool) {
  const QByteArray head = "(" + rule.toString().toUtf8() + ") ";
  const bool characters = Tokenizer::isCharacterLanguage(rule.getLanguage());
  int lines = 0;
  rule.appendSentences(limit, head, buffer, [&](int sentence) {
    if (characters) buffer.resize(std::remove(buffer.begin() + sentence, buffer.end(), ' ') - buffer.begin());
    buffer += '\n';
    ++lines;
    if (buffer.size() >= flushThreshold) {
      file.write(buffer);
      buffer.resize(0);  // keeps the storage for the next block
    }
  }, pool);
  return lines;
}

}  // namespace

DialogModelPrivate::DialogModelPrivate(const boost::shared_ptr<DataManager>& dataManager,
                                       const ku::AnyObject& knowledge, const ku::AnyObject& userInfo)
    : dataManager(dataManager), executor(boost::shared_ptr<Tokenizer>()), phoneticMatching(false),
      compiled(false), loaded(false) {
  xBuildParts(knowledge, userInfo);
  // Answer choice draws from the string library's generator, which this seeds for the process.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  qsrand(static_cast<uint>(QDateTime::currentDateTimeUtc().toSecsSinceEpoch()));
  QT_WARNING_POP
}

DialogModelPrivate::DialogModelPrivate(const DialogModelPrivate& other) = default;

DialogModelPrivate::~DialogModelPrivate() { clearCompiled(); }

void DialogModelPrivate::xBuildParts(const ku::AnyObject& knowledge, const ku::AnyObject& userInfo) {
  ruleManager.reset(new RuleManager());
  elementManager.reset(new DlgElementManager(dataManager, ruleManager, knowledge, userInfo));
  tokenizer.reset(new Tokenizer(elementManager));
  nfaBuilder.reset(new NfaBuilder());
  dfaBuilder.reset(new DfaBuilder(ruleManager));
  modelBuilder.reset(new ModelBuilder(elementManager, ruleManager, nfaBuilder, dfaBuilder));
  executor = Executor(tokenizer);
}

boost::shared_ptr<RuleTree> DialogModelPrivate::loadTopic(const QList<Instruction>& instructions) {
  try {
    executor.execute(modelBuilder, instructions);
  } catch (const RZError&) {
    modelBuilder->reset();
    throw;
  }
  return ruleManager->getCurrentTree();
}

int DialogModelPrivate::generateSentences(const QString& path, const boost::shared_ptr<RuleTree>& tree,
                                          int limit) {
  KU_LOG_INFO(modelLog) << "Generating sentences from topic " << tree->getName() << " "
                        << tree->getLanguage() << "... ";
  QElapsedTimer timer;
  timer.start();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    KU_LOG_ERROR(modelLog) << "Cannot open the sentence file " << path << ": " << file.errorString();
    return 0;
  }
  QByteArray buffer;
  buffer.reserve(flushThreshold + flushThreshold / 4);  // reserved: emptying it keeps the storage
  int count = 0;
  // The file's rules share one pool: what a listing learnt of the concepts serves the next.
  const std::shared_ptr<DfaStatePool> pool = std::make_shared<DfaStatePool>();
  for (int type : writtenTypes) {
    for (Rule* rule : tree->getRules(type)) {
      if (const ModelRule* modelRule = dynamic_cast<const ModelRule*>(rule))
        count += writeRuleSentences(*modelRule, limit, file, buffer, pool);
    }
  }
  file.write(buffer);
  file.close();
  if (file.error() != QFileDevice::NoError) {
    KU_LOG_ERROR(modelLog) << "Cannot write the sentence file " << path << ": " << file.errorString();
    return 0;
  }
  KU_LOG_INFO(modelLog) << count << " sentences generated and saved to " << path << " ("
                        << timer.elapsed() << " ms)";
  return count;
}

void DialogModelPrivate::clear() {
  name.clear();
  clearCompiled();
  xBuildParts(ku::AnyObject(), ku::AnyObject());
}

void DialogModelPrivate::restoreRuntime(const boost::shared_ptr<DataManager>& dataManager,
                                        const ku::AnyObject& knowledge, const ku::AnyObject& userInfo) {
  this->dataManager = dataManager;
  if (elementManager) elementManager->setServices(dataManager, knowledge, userInfo);
  executor.initHandlers();
  compiled = true;
}

void DialogModelPrivate::clearCompiled() {
  bool freed = false;  // some group had no other owner: its automata go now
  for (const boost::shared_ptr<DfaGroup>& group : dfaGroups) freed = freed || group.unique();
  dfaGroups.clear();
  if (!freed) return;  // a copy still matches with the groups and what the parts keep of them
  if (dfaBuilder) dfaBuilder->clear();
  if (ruleManager) {
    ruleManager->clearDfaNodes();
    ruleManager->resetOutputs();
  }
  if (elementManager) elementManager->resetDynamicConcepts();
}

boost::shared_ptr<DfaGroup> DialogModelPrivate::ownGroup(DfaGroup* group) {
  return boost::shared_ptr<DfaGroup>(group, [](DfaGroup* owned) {
    owned->destroy();
    delete owned;
  });
}

}  // namespace Dialog
}  // namespace RZ
