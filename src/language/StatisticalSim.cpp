// The public face of the statistical similarity model: every operation forwards to the private
// operation of the same meaning (StatisticalSimPrivate.cpp).
#include "language/StatisticalSim.h"

#include <map>

#include "language/StatisticalSimPrivate.h"
#include "value/AbandonedLoad.h"

namespace RZ {
namespace Dialog {

// The default private constructor caps a match at 20 scores, so a match can append up to 21
// entries.
StatisticalSim::StatisticalSim() : fPrivate(new StatisticalSimPrivate()) {}

StatisticalSim::~StatisticalSim() {
  if (!AbandonedLoad::underway()) delete fPrivate;
}

bool StatisticalSim::setModel(std::string folder, std::string language) {
  return fPrivate->xSetModel(folder, language);
}

bool StatisticalSim::loadModel() { return fPrivate->xLoadModel(); }

bool StatisticalSim::loadDialogVectorsFromFile(std::string file, std::map<int, std::vector<std::string>> rules,
                                               bool rebuild) {
  // The rules are moved into the private call, which reads the snapshot and, with `rebuild`,
  // writes "index".
  return fPrivate->xLoadDialogVectorsFromFile(file, std::move(rules), rebuild);
}

// The unnamed language argument is ignored; this is the same call as the three-argument overload.
bool StatisticalSim::loadDialogVectorsFromFile(std::string file, std::map<int, std::vector<std::string>> rules,
                                               std::string, bool rebuild) {
  return fPrivate->xLoadDialogVectorsFromFile(file, std::move(rules), rebuild);
}

bool StatisticalSim::rebuildIndex(std::map<int, std::vector<std::string>> rules) {
  return fPrivate->xRebuildIndex(std::move(rules));
}

// Scores are appended, so earlier entries in `results` stay; the unnamed language argument is
// ignored.
int StatisticalSim::matchInput(std::string input, std::vector<ScoredRules>& results, std::string) {
  return fPrivate->xMatchInput(input, results);
}

void StatisticalSim::activateAllRules() { fPrivate->xActivateAllRules(); }

void StatisticalSim::activateRules(std::set<int> ids) { fPrivate->xActivateRules(ids); }

void StatisticalSim::deactivateRules(std::set<int> ids) { fPrivate->xDeactivateRules(ids); }

double StatisticalSim::score(std::vector<std::string> a, std::vector<std::string> b) { return fPrivate->xScore(a, b); }

std::map<double, std::string> StatisticalSim::specificities(std::string text) { return fPrivate->xSpecificities(text); }

// Both xSetModel and xRestoreFromModelPath check a language against this list before it goes into
// a path.
std::vector<std::string> StatisticalSim::supportedLanguages() { return {"frf", "enu", "jpj"}; }

namespace {
/// Language code -> model folder registered for it; process-wide, like the setting it mirrors.
std::map<std::string, std::string>& registeredFolders() {
  static std::map<std::string, std::string> folders;
  return folders;
}
}  // namespace

// An empty folder removes the entry, and a non-empty one replaces any earlier folder for that
// language.
void StatisticalSim::setRegisteredFolder(const std::string& language, const std::string& folder) {
  if (folder.empty())
    registeredFolders().erase(language);
  else
    registeredFolders()[language] = folder;
}

// `folder` is left unchanged on false. xRestoreFromModelPath then falls back to the stored model
// path with its last 11 characters cut.
bool StatisticalSim::getRegisteredFolder(const std::string& language, std::string& folder) {
  const auto found = registeredFolders().find(language);
  if (found == registeredFolders().end()) return false;
  folder = found->second;
  return true;
}

// The table is also kept in the private state until the next model or rule load drops it.
void StatisticalSim::statistics() { fPrivate->xStatistics(); }

}  // namespace Dialog
}  // namespace RZ
