// The records of the model folder's classes in the model file: the model, its private part, the
// model builder and the executor (the translation table archives itself, the data manager is an
// empty record). One serialize function per class serves saving and loading, and the order of
// its fields is the layout of the class's record in the file.
//
// Two tables of the private part hold their objects by shared pointer but travel as tables of
// tracked pointers (the compiled groups, the statistical models): loading gives each object read
// to one owner once the whole table was read. The two process-wide switches of the statistical
// matching travel in the private part's record; loading only keeps the file's values in the
// part, and DialogModel::load applies them once the whole file was read.
#pragma once

#include "core/automata/AutomataArchive.h"
#include "core/elements/ElementsArchive.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/RulesArchive.h"
#include "language/StatisticalSim.h"
#include "language/StatisticalSimArchive.h"
#include "matching/BnfBuilderArchive.h"
#include "model/DialogModel.h"
#include "model/DialogModelPrivate.h"
#include "model/Executor.h"
#include "model/ModelBuilder.h"
#include "parser/OutputCommandArchive.h"
#include "value/QtArchive.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <algorithm>
#include <boost/archive/archive_exception.hpp>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

namespace modelarchive {

/// Gives each distinct object of `pointers` to one owner made by `own`, fills `table` with the
/// owners, and tells the reader that the objects are shared from then on.
template <class Archive, class T, class Own>
void adopt(Archive& ar, const QHash<QString, T*>& pointers, QHash<QString, boost::shared_ptr<T>>& table, Own own) {
  QHash<T*, boost::shared_ptr<T>> owners;
  for (auto it = pointers.cbegin(); it != pointers.cend(); ++it) {
    boost::shared_ptr<T>& owner = owners[it.value()];
    if (!owner) {
      rzarchive::noteShared(ar, it.value());
      owner = own(it.value());
    }
    table.insert(it.key(), owner);
  }
}

/// Archives a table of shared objects as a QHash from QString to tracked pointers. Loading
/// replaces the table; a null pointer in the file is refused.
template <class Archive, class T, class Own>
void archiveAsTracked(Archive& ar, QHash<QString, boost::shared_ptr<T>>& table, Own own) {
  QHash<QString, T*> pointers;
  if constexpr (Archive::is_saving::value) {
    for (auto it = table.cbegin(); it != table.cend(); ++it) pointers.insert(it.key(), it.value().get());
    ar & pointers;
  } else {
    table.clear();
    ar & pointers;
    if (std::find(pointers.cbegin(), pointers.cend(), nullptr) != pointers.cend())
      throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
    adopt(ar, pointers, table, own);
  }
}

/// A statistical model read from the file, owned as usual.
inline boost::shared_ptr<StatisticalSim> ownStatisticalSim(StatisticalSim* model) {
  return boost::shared_ptr<StatisticalSim>(model);
}


}  // namespace modelarchive

/// The model: its private part as a tracked pointer. Loading replaces the part the model held,
/// once what only the whole file tells was checked.
template <class Archive>
void serialize(Archive& ar, DialogModel& model, const unsigned int /*version*/) {
  DialogModelPrivate* part = model.d.get();
  ar & part;
  rzarchive::claimOwnership(ar, part);
  if constexpr (Archive::is_loading::value) {
    automataarchive::dropPendingDfaLinks(ar);
    loadedModelCheck(ar).notePresent(part, "model");
    const std::string fault = loadedModelCheck(ar).findFault();
    if (!fault.empty()) rulesarchive::refuse(fault);
    loadedModelCheck(ar) = LoadedModelCheck();  // what it noted is not needed any more
    model.d.reset(part);
  }
}

/// Every part of the model but the Markov generators and the two state flags. Saving first sets
/// the count of statistical models; the models themselves are only in the file when the semantic
/// switch is on.
template <class Archive>
void serialize(Archive& ar, DialogModelPrivate& model, const unsigned int /*version*/) {
  model.statisticalSimCount = model.statisticalSims.size();
  ar & model.name;
  ar & model.dataManager;
  ar & model.ruleManager;
  ar & model.elementManager;
  ar & model.tokenizer;
  ar & model.nfaBuilder;
  ar & model.dfaBuilder;
  ar & model.modelBuilder;
  bool useSemanticModel = DialogModelPrivate::useSemanticModel;
  ar & useSemanticModel;
  ar & model.statisticalSimCount;
  if (useSemanticModel) modelarchive::archiveAsTracked(ar, model.statisticalSims, modelarchive::ownStatisticalSim);
  ar & model.executor;
  modelarchive::archiveAsTracked(ar, model.dfaGroups, &DialogModelPrivate::ownGroup);
  ar & model.translation;
  ar & model.phoneticMatching;
  bool statisticalMatchingOnly = DialogModelPrivate::statisticalMatchingOnly;
  ar & statisticalMatchingOnly;
  model.fileSwitches = DialogModelPrivate::FileSwitches{useSemanticModel, statisticalMatchingOnly};
  if constexpr (Archive::is_loading::value) {
    LoadedModelCheck& check = loadedModelCheck(ar);
    check.notePresent(model.ruleManager.get(), "model's rule manager");
    check.notePresent(model.elementManager.get(), "model's element manager");
    check.notePresent(model.tokenizer.get(), "model's tokenizer");
    check.notePresent(model.nfaBuilder.get(), "model's nondeterministic automaton builder");
    check.notePresent(model.dfaBuilder.get(), "model's deterministic automaton builder");
    check.notePresent(model.modelBuilder.get(), "model's model builder");
    check.noteOwnPart("element manager", model.elementManager.get());
    check.noteOwnPart("rule manager", model.ruleManager.get());
    check.noteOwnPart("tokenizer", model.tokenizer.get());
    check.noteOwnPart("nondeterministic automaton builder", model.nfaBuilder.get());
    check.noteOwnPart("deterministic automaton builder", model.dfaBuilder.get());
  }
}

/// The instruction table is rebuilt after loading (DialogModel::restoreRuntime); only the
/// tokenizer is in the file.
template <class Archive>
void serialize(Archive& ar, Executor& executor, const unsigned int /*version*/) {
  ar & executor.tokenizer;
  if constexpr (Archive::is_loading::value) {
    loadedModelCheck(ar).notePresent(executor.tokenizer.get(), "executor's tokenizer");
    loadedModelCheck(ar).noteHeldPart("tokenizer", executor.tokenizer.get(), "executor's tokenizer");
  }
}

/// The builder's state between two topics, its managers and builders. The file keeps a rule
/// vector, always empty here. What the builder learns of concept references while topics load
/// is not in the file, so a builder read from one walks every concept definition for loops. A
/// compile saves the builder between two topics only, with its own automaton builders alone on
/// their stacks (the last call of a topic may stay on the function stack until the next topic
/// starts): a builder saved in the middle of a build is refused.
template <class Archive>
void serialize(Archive& ar, ModelBuilder& builder, const unsigned int /*version*/) {
  ar & builder.topic;
  ar & builder.languageCode;
  ar & builder.modelKind;
  ar & builder.store;
  ar & builder.repeat;
  ar & static_cast<QVector<DlgFunction*>&>(builder.functionStack);
  rzarchive::refuseNone<Archive>(builder.functionStack, "function call that is no element");
  ar & builder.wholeWords;
  ar & builder.elementManager;
  ar & builder.ruleManager;
  ar & builder.nfaBuilder;
  ar & static_cast<QVector<boost::shared_ptr<NfaBuilder>>&>(builder.nfaBuilderStack);
  ar & builder.dfaBuilder;
  ar & static_cast<QVector<boost::shared_ptr<DfaBuilder>>&>(builder.dfaBuilderStack);
  ar & builder.grammar;
  QVector<ModelRule*> ruleVector;
  ar & ruleVector;
  ar & builder.inputSide;
  ar & builder.brokenTopics;
  if constexpr (Archive::is_loading::value) {
    if (!ruleVector.isEmpty())
      throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
    if (builder.nfaBuilderStack.size() != 1 || builder.dfaBuilderStack.size() != 1)
      rulesarchive::refuse("model builder saved in the middle of a build");
    builder.referencesKnown = false;
    // A compile never leaves the managers and automaton builders null, and shares the model's own.
    LoadedModelCheck& check = loadedModelCheck(ar);
    check.notePresent(builder.elementManager.get(), "model builder's element manager");
    check.notePresent(builder.ruleManager.get(), "model builder's rule manager");
    check.notePresent(builder.nfaBuilder.get(), "model builder's nondeterministic automaton builder");
    check.notePresent(builder.dfaBuilder.get(), "model builder's deterministic automaton builder");
    check.noteHeldPart("element manager", builder.elementManager.get(), "model builder's element manager");
    check.noteHeldPart("rule manager", builder.ruleManager.get(), "model builder's rule manager");
    check.noteHeldPart("nondeterministic automaton builder", builder.nfaBuilder.get(),
                       "model builder's nondeterministic automaton builder");
    check.noteHeldPart("deterministic automaton builder", builder.dfaBuilder.get(),
                       "model builder's deterministic automaton builder");
    check.noteHeldPart("nondeterministic automaton builder", builder.nfaBuilderStack.top().get(),
                       "model builder's stacked nondeterministic automaton builder");
    check.noteHeldPart("deterministic automaton builder", builder.dfaBuilderStack.top().get(),
                       "model builder's stacked deterministic automaton builder");
  }
}

}  // namespace Dialog
}  // namespace RZ
