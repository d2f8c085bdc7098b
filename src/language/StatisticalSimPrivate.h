// The state of a statistical similarity model and the operations behind StatisticalSim's public
// face. The fields are kept in the order the model file's reader and writer expect; of them only
// the rule words, the model folder, the language and the active rules travel in the model file,
// and `xRestoreFromModelPath` rebuilds everything else from the model folder.
// Rows: every distinct list of rule words has one sense vector in `fIndex`; `fRuleRow` maps each
// rule with a row to it, so rules with equal words share a row and a score.
#pragma once

#include "language/SimilarityMeasure.h"
#include "language/Stemmer.h"
#include "language/StatisticalSim.h"
#include "language/WordSenseModel.h"
#include "value/ArchiveAccess.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class StatisticalSimPrivate {
private:
  RZ_ARCHIVE_ACCESS(StatisticalSimPrivate);

public:
  /// An empty model with the result limit 20.
  StatisticalSimPrivate();
  /// An empty model of `language` with the result limit 10.
  explicit StatisticalSimPrivate(const std::string& language);
  ~StatisticalSimPrivate();
  StatisticalSimPrivate(const StatisticalSimPrivate&) = delete;
  StatisticalSimPrivate& operator=(const StatisticalSimPrivate&) = delete;

  /// The operations behind StatisticalSim's of the same meaning, with the same contracts.
  bool xSetModel(const std::string& folder, const std::string& language);
  /// Also drops the normaliser and the word-by-word table with the rows (see `xDropRows`).
  bool xLoadModel();
  bool xLoadDialogVectorsFromFile(const std::string& file, Sentences texts, bool rebuild);
  bool xRebuildIndex(Sentences texts);
  int xMatchInput(const std::string& input, std::vector<ScoredRules>& results);
  void xActivateAllRules();
  void xActivateRules(const std::set<int>& ids);
  void xDeactivateRules(const std::set<int>& ids);
  std::set<int> xActiveRules() const;
  double xScore(const std::vector<std::string>& a, const std::vector<std::string>& b);
  std::map<double, std::string> xSpecificities(const std::string& text);
  void xStatistics();

  /// The reload of a model read from the model file: chooses the folder registered for the
  /// language (StatisticalSim::setRegisteredFolder) or else the one `fModelPath` lies in (without
  /// its last 11 characters, "/<code>/model/"), loads the model files and the rows of `fRuleWords`
  /// from its "index". A language outside `supportedLanguages` is refused: it is cleared, an error
  /// is logged and nothing is read.
  void xRestoreFromModelPath();

  /// Reads the rows of the snapshot `path` for the rules of `texts`: rules whose words the snapshot
  /// holds get its row; the others get none. Computes no vector.
  bool load_snapshot_index(const std::string& path, Vectors& rows, const Sentences& texts, const Stemmer& stemmer);
  /// The same, computing the vectors of the word lists the snapshot lacks.
  bool load_snapshot_ls2(const std::string& path, Vectors& rows, const Sentences& texts, const Stemmer& stemmer);

  std::string fBasePath;   // the chosen model folder, ending with "/"
  std::string fModelPath;  // fBasePath + "model/"
  std::string fModelFile;  // fModelPath + "model"
  std::string fIdfFile;    // fModelPath + "idf"
  std::string fVocabFile;  // fModelPath + "dictionary"
  std::map<int, std::map<int, double>> fWordSimilarities;  // filled by xStatistics only
  Dictionary fVocab;                        // word -> dictionary index
  std::map<std::string, int> fRuleVocab;    // rule word -> number of rules holding it
  IdfTable fIdf;                            // dictionary index -> idf
  WordSenseModel fModel;                    // dim 0 while no model is loaded
  DenseMatrix fModelScatter;                // model_scatter(fModel)
  Vectors fIndex;                           // one sense vector of length fModel.dim per row
  std::set<int> fActive_rules;              // rules that take part in matching
  Sentences fRuleWords;                     // rule id -> its sorted distinct dictionary words
  RowMap fRuleRow;                          // rule id -> its row in fIndex; always a valid row
  int fMaxResults;                          // xMatchInput answers at most fMaxResults + 1 entries
  std::unique_ptr<Stemmer> fStemmer;        // null while no rule vectors are loaded
  std::string fLanguage;                    // "enu", "frf" or "jpj"

private:
  /// True when a word-sense model and a dictionary are loaded from a chosen folder, so that a
  /// rebuild can compute rows and has a folder to write them to; otherwise logs why it is refused.
  bool xCanRebuild() const;
  /// True when some rule of `ruleWords` holds a word; otherwise logs that the rebuild is refused,
  /// since it would replace the snapshot by one without rows.
  bool xAnyRuleWord(const Sentences& ruleWords) const;
  /// Why a match cannot run (no dictionary, no word-sense model, no active rule, or no rule
  /// vectors loaded); "" when it can.
  std::string xMatchRefusal() const;
  /// Forgets what was built for the model files loaded before: the rows, rule words and their
  /// counts, the normaliser and the word-by-word table. The active rules stay.
  void xDropRows();
  /// The bodies of xLoadDialogVectorsFromFile and xRebuildIndex, which may fail half-way.
  bool xReadVectors(const std::string& file, const Sentences& texts, bool rebuild);
  bool xComputeIndex(const Sentences& texts);
  /// Answers `built`; when false, drops whatever the failed load made (xDropRows).
  bool xKeptOrDropped(bool built);
  /// Rule id -> rule words (texts normalised, trimmed, kept when in the dictionary, made distinct
  /// and sorted). Rules without a word are left out unless `keepEmpty`.
  Sentences xRuleWords(const Sentences& texts, const Stemmer& stemmer, bool keepEmpty) const;
  /// Appends the sense vector of each list of `lists`, in key order, to `out`.
  bool xSenseVectors(const Sentences& lists, Vectors& out) const;

  bool fRefusalLogged = false;  // a refused match was logged; again only after a match ran or the
                                // model files loaded again
};

}  // namespace Dialog
}  // namespace RZ
