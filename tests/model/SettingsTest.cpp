// The process-wide settings: each default, and each setter seen by the part that reads it.
#include "core/elements/DlgOpen.h"
#include "core/elements/DlgWord.h"
#include "core/rules/ModelRule.h"
#include "core/rules/Scope.h"
#include "language/StatisticalSim.h"
#include "matching/ApproximateMatcher.h"
#include "matching/FastMatcher.h"
#include "model/DialogModel.h"
#include "model/DialogModelPrivate.h"

#include <functional>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

// One row of the table below. Every value is compared as a double, so costs, integer limits and
// switches can share one check. A switch is read back as 1 or 0, and a switch's setter takes any
// non-zero value as on.
struct Setting {
  const char* name;
  double byDefault;                     // the value before any setter ran
  double changed;                       // a value the setter is given; 1 for a switch
  std::function<double()> read;         // as the reading part sees it
  std::function<void(double)> set;      // through DialogModel's static setter
};

// The settings are process-wide statics. Each row reads the default, sets the changed value and
// reads it back, then restores the default and checks it again. A setting left changed would leak
// into every later test in the same process.
TEST(Settings, DefaultsAndSetters) {
  // The costs are read through matcher calls on real elements. Deletion and insertion costs use
  // "tree", the substitution cost uses "house" against "tree", and the wildcard cost uses the open
  // "*" element against "tree".
  DlgWord word("tree");
  DlgWord other("house");
  DlgOpen open("*");
  // The wildcard cost is read as a substitution of the open element. Its default of 0 means a
  // wildcard stands for a word at no cost until it is set.
  const QList<Setting> settings = {
      {"deletion cost", 1.0, 0.5, [&] { return ApproximateMatcher::deletionCost(&word); },
       [](double v) { DialogModel::setDeletionCost(float(v)); }},
      {"insertion cost", 1.0, 2.5, [&] { return ApproximateMatcher::insertionCost(&word); },
       [](double v) { DialogModel::setInsertionCost(float(v)); }},
      {"substitution cost", 1.0, 0.75, [&] { return ApproximateMatcher::substitutionCost(&other, &word); },
       [](double v) { DialogModel::setSubstitutionCost(float(v)); }},
      {"wildcard cost", 0.0, 0.25, [&] { return ApproximateMatcher::substitutionCost(&open, &word); },
       [](double v) { DialogModel::setWildcardCost(float(v)); }},
      {"short input limit", 5, 7, [] { return FastMatcher::getShortInputLimit(); },
       [](double v) { DialogModel::setShortInputLimit(int(v)); }},
      {"long input limit", 10, 12, [] { return FastMatcher::getLongInputLimit(); },
       [](double v) { DialogModel::setLongInputLimit(int(v)); }},
      {"scope depth", 0, 3, [] { return Scope::getDepth(); }, [](double v) { DialogModel::setScopeDepth(int(v)); }},
      {"passive trigger rules", 0, 1, [] { return ModelRule::isPassiveTriggerRules() ? 1 : 0; },
       [](double v) { DialogModel::setPassiveTriggerRules(v != 0); }},
      {"statistical matching only", 0, 1, [] { return DialogModelPrivate::statisticalMatchingOnly ? 1 : 0; },
       [](double v) { DialogModel::setStatisticalMatchingOnly(v != 0); }},
      {"use semantic model", 0, 1, [] { return DialogModelPrivate::useSemanticModel ? 1 : 0; },
       [](double v) { DialogModel::setUseSemanticModel(v != 0); }},
  };
  for (const Setting& s : settings) {
    // All ten rows run inside one test, so the trace tags any failure with the setting's name.
    SCOPED_TRACE(s.name);
    EXPECT_DOUBLE_EQ(s.read(), s.byDefault);
    s.set(s.changed);
    EXPECT_DOUBLE_EQ(s.read(), s.changed);
    // Restoring through the setter, rather than from a saved value, also checks that the default
    // can be put back. For example, the short input limit goes 5, then 7, then 5.
    s.set(s.byDefault);
    EXPECT_DOUBLE_EQ(s.read(), s.byDefault);
  }
}

// Paths are kept by language code in a static map that other tests also fill. Their entries are
// saved first and compared as part of the expected map.
TEST(Settings, SemanticModelPathsByLanguage) {
  const std::map<std::string, std::string> before = DialogModelPrivate::semanticModelPaths;  // other tests' entries
  // An empty path is stored as "/", as the expected entry for "xen" shows.
  DialogModel::setSemanticModelPath("", "xen");
  DialogModel::setSemanticModelPath("/models/fr", "xfr");
  // A second path for the same language replaces the first, so only "/models/fr2" stays for "xfr".
  DialogModel::setSemanticModelPath("/models/fr2", "xfr");
  std::map<std::string, std::string> expected = before;
  expected["xen"] = "/";
  expected["xfr"] = "/models/fr2";
  EXPECT_EQ(DialogModelPrivate::semanticModelPaths, expected);
  // A statistical model read back from a model file takes the folder set here.
  std::string registered;
  // Setting a path also registers that folder with StatisticalSim under the same code, and the
  // latest path wins.
  ASSERT_TRUE(StatisticalSim::getRegisteredFolder("xfr", registered));
  EXPECT_EQ(registered, "/models/fr2");
  // The map and both registered folders are put back so the made-up codes reach no later test.
  DialogModelPrivate::semanticModelPaths = before;
  StatisticalSim::setRegisteredFolder("xen", "");
  StatisticalSim::setRegisteredFolder("xfr", "");
}

}  // namespace
