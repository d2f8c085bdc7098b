// The statistical similarity model of one dialog language: scores an utterance against the input
// sentences of the dialog rules without a grammar. Texts are normalised into dictionary words,
// weighted by tf-idf, projected into a word-sense space and compared by cosine. A host chooses
// the model folder (`setModel`), loads the rule vectors (`loadDialogVectorsFromFile`), keeps the
// active rules in step (`activateRules`, `deactivateRules`) and asks `matchInput`.
// The model folder of a language holds, under "model/": "model" and "model.conf" (the word-sense
// model), "dictionary", "idf", and "index", the snapshot of the rules' sense vectors.
#pragma once

#include "value/ArchiveAccess.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

class StatisticalSimPrivate;

/// One entry of a match: a score and the ids, ascending, of every rule with exactly that score.
using ScoredRules = std::pair<double, std::vector<int>>;

class StatisticalSim {
private:
  RZ_ARCHIVE_ACCESS(StatisticalSim);

public:
  /// An empty model; nothing is loaded.
  StatisticalSim();
  ~StatisticalSim();
  StatisticalSim(const StatisticalSim&) = delete;
  StatisticalSim& operator=(const StatisticalSim&) = delete;

  /// Chooses `folder`/`language`/ as the model folder, or else the data package's
  /// "statisticalsim/data/<language>/", and loads its model files as `loadModel` does. False for a
  /// language outside `supportedLanguages`, when no folder is found (logged with every folder
  /// looked in), or when the model files do not load.
  bool setModel(std::string folder, std::string language);
  /// Loads the dictionary, idf and word-sense model of the chosen folder again; false when the
  /// word-sense model does not load or does not cover the dictionary. The rows and rule words
  /// loaded before belong to the earlier files and are dropped: the rule vectors are loaded again
  /// after it. The active rules stay.
  bool loadModel();
  /// Loads the rows of `rules` (rule id -> its texts) from the snapshot `file` of the model folder;
  /// with `rebuild`, computes the rows the snapshot lacks and writes "index". False when the file
  /// is missing or, with `rebuild`, no word-sense model or no dictionary is loaded, no rule holds a
  /// dictionary word, or the rows cannot be computed or written; "index" is then left as it was.
  /// A failed load drops the rows, rule words and normaliser loaded before, so that the model
  /// answers as one that never had rule vectors (`matchInput` -1); the active rules stay.
  bool loadDialogVectorsFromFile(std::string file, std::map<int, std::vector<std::string>> rules, bool rebuild);
  /// The same; `language` is not used (the model's own language applies).
  bool loadDialogVectorsFromFile(std::string file, std::map<int, std::vector<std::string>> rules,
                                 std::string language, bool rebuild);
  /// Computes every row afresh and writes "newindex"; false, writing nothing, when no word-sense
  /// model or no dictionary is loaded or no rule holds a dictionary word, and false when the rows
  /// cannot be computed or written. A failed rebuild drops what a failed load does.
  bool rebuildIndex(std::map<int, std::vector<std::string>> rules);
  /// Appends to `results`, best first, the scores of the active rules that have a row against the
  /// UTF-8 `input`, at most 21 entries. Answers 1, or -1 when the model cannot match (no dictionary,
  /// no word-sense model, no active rule, or no rule vectors loaded since the model files were),
  /// logged once for a stretch of such answers: again only after a match ran or the model files
  /// loaded again. `language` is not used.
  int matchInput(std::string input, std::vector<ScoredRules>& results, std::string language);
  void activateAllRules();
  void activateRules(std::set<int> ids);
  void deactivateRules(std::set<int> ids);
  /// The cosine of the sense vectors of two word lists, taken as they are.
  double score(std::vector<std::string> a, std::vector<std::string> b);
  /// idf -> word for the dictionary words of `text`, ascending; {1.0: text} when none is known.
  std::map<double, std::string> specificities(std::string text);
  /// "frf", "enu", "jpj".
  static std::vector<std::string> supportedLanguages();
  /// Records, for the whole process, the folder that models of `language` come from when they are
  /// read back from a model file, in place of the folder stored in the file. The dialog model
  /// registers here what it is told by its semantic model path setting. An empty folder removes the
  /// registration.
  static void setRegisteredFolder(const std::string& language, const std::string& folder);
  /// The folder registered for `language`, in `folder`; false when none is.
  static bool getRegisteredFolder(const std::string& language, std::string& folder);
  /// Prints the word-by-word similarity table of the dictionary on standard output.
  void statistics();

private:
  StatisticalSimPrivate* fPrivate;  // owned
};

}  // namespace Dialog
}  // namespace RZ
