// Lemma tables, Snowball stemmers and the MeCab analyser behind the word normaliser. The lemma
// file is decoded as UTF-8 (a byte-order mark still selects its own encoding). MeCab is opened on
// the ipadic dictionary of the "dialog" data package ("data/ipadic/"), or else on the system's
// UTF-8 ipadic folder, as `-d <dir> -r <dir>/dicrc`; it writes nothing on standard output, and a
// dictionary that cannot be opened leaves no analyser behind, only an error record.
#include "language/Stemmer.h"

#include "platform/Log.h"
#include "platform/Path.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include <libstemmer.h>
#include <mecab.h>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle kStemmerLog = ku::log::addCategory("LibStemmer");

const QRegularExpression kWordSeparator(QStringLiteral("[ ']"));

const char* const kSystemIpadic = "/var/lib/mecab/dic/ipadic-utf8";
constexpr int kBaseFormField = 6;  // feature field of the base form in ipadic's layout

enum Mode { kNoLemmas = 0, kEnglish = 1, kFrench = 2 };

/// The ipadic folder of the data package, or the system's.
std::string ipadicFolder() {
  std::string folder = ku::path::findData("dialog", "data/ipadic/");
  if (folder.empty())
    folder = kSystemIpadic;
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return folder;
}

/// A tagger on `folder`, or null with the library's error logged.
MeCab::Tagger* openTagger(const std::string& folder) {
  std::string rcfile = folder + "/dicrc";
  std::string program = "mecab";
  std::string dicdirOption = "-d";
  std::string rcfileOption = "-r";
  std::string dicdir = folder;
  char* argv[] = {&program[0], &dicdirOption[0], &dicdir[0], &rcfileOption[0], &rcfile[0], nullptr};
  MeCab::Tagger* tagger = MeCab::createTagger(5, argv);
  if (!tagger) {
    KU_LOG_AT(ku::log::Level::Error, kStemmerLog, "RZ::Dialog::StemmerPrivate::StemmerPrivate")
        << "cannot open the Japanese dictionary " << folder << ": " << MeCab::getLastError();
  }
  return tagger;
}

}  // namespace

class StemmerPrivate {
public:
  explicit StemmerPrivate(const std::string& language);
  ~StemmerPrivate();
  StemmerPrivate(const StemmerPrivate&) = delete;
  StemmerPrivate& operator=(const StemmerPrivate&) = delete;

  /// The lemma table of the language's lemma file; empty when it cannot be opened.
  static QMap<QString, QString> readLemmas(const std::string& language);
  QString lemmatize(const QString& word) const;
  void analyse(const std::string& text, std::vector<std::string>& words) const;

  QMap<QString, QString> lemmas;  // word form -> lemma; empty except for "enu" and "frf"
  int mode = kNoLemmas;           // kEnglish, kFrench, or kNoLemmas (the table is not used)
  sb_stemmer* snowball = nullptr;  // owned; "enu" and "frf" only
  MeCab::Tagger* tagger = nullptr;  // owned; "jpj" only, null when the dictionary did not open
};

StemmerPrivate::StemmerPrivate(const std::string& language) {
  if (language == "enu" || language == "frf") {
    snowball = sb_stemmer_new(language == "enu" ? "english" : "french", "UTF_8");
    lemmas = readLemmas(language);
    mode = language == "enu" ? kEnglish : kFrench;
  } else if (language == "jpj") {
    tagger = openTagger(ipadicFolder());
  } else {
    KU_LOG_ERROR(kStemmerLog) << "Unsupported language";
  }
}

StemmerPrivate::~StemmerPrivate() {
  if (snowball)
    sb_stemmer_delete(snowball);
  delete tagger;
}

QMap<QString, QString> StemmerPrivate::readLemmas(const std::string& language) {
  const std::string relative = language == "frf" ? "lemmatizer/frf/lemma" : "lemmatizer/enu/lemma";
  const std::string path = ku::path::findData("dialog", relative);
  QFile file(QString::fromStdString(path));
  QMap<QString, QString> lemmas;
  if (path.empty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
    return lemmas;
  QTextStream in(&file);
  in.setCodec("UTF-8");
  while (!in.atEnd()) {
    const QString form = in.readLine();
    lemmas[form] = in.readLine();
  }
  return lemmas;
}

QString StemmerPrivate::lemmatize(const QString& word) const {
  if (mode == kNoLemmas)
    return word;
  return lemmas.value(word, word);
}

void StemmerPrivate::analyse(const std::string& text, std::vector<std::string>& words) const {
  for (const MeCab::Node* node = tagger->parseToNode(text.c_str(), text.size()); node; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
      continue;
    const QStringList fields = QString::fromUtf8(node->feature).split(',');
    if (fields.size() > kBaseFormField)
      words.push_back(fields.at(kBaseFormField).toStdString());
    else
      words.emplace_back(node->surface, node->length);
  }
}

Stemmer::Stemmer(const std::string& language)
    : languageCode(language), d(std::make_unique<StemmerPrivate>(language)) {}

Stemmer::~Stemmer() = default;

void Stemmer::stem(const std::string& text, std::vector<std::string>& words) const {
  if (d->snowball && d->mode != kNoLemmas) {
    for (const QString& part : QString::fromStdString(text).split(kWordSeparator))
      words.push_back(d->lemmatize(part).toStdString());
  } else if (d->tagger) {
    d->analyse(text, words);
  } else if (d->mode != kNoLemmas) {
    for (const QString& part : QString::fromStdString(text).split(' ', Qt::SkipEmptyParts))
      words.push_back(part.toStdString());
  } else if (!text.empty()) {
    words.push_back(text);
  }
}

void Stemmer::lemmatize(const std::string& word, std::string& out) const {
  out = d->lemmatize(QString::fromStdString(word)).toStdString();
}

void stem_file(sb_stemmer* stemmer, std::FILE* file, QString& text) {
  std::string line;
  auto flush = [&]() {
    const sb_symbol* stem =
        sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol*>(line.data()), static_cast<int>(line.size()));
    if (stem)
      text += QString::fromUtf8(reinterpret_cast<const char*>(stem), sb_stemmer_length(stemmer));
    line.clear();
  };
  int c = 0;
  bool pending = false;
  while ((c = std::fgetc(file)) != EOF) {
    if (c == '\n') {
      flush();
      pending = false;
      continue;
    }
    line.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
    pending = true;
  }
  if (pending)
    flush();
}

}  // namespace Dialog
}  // namespace RZ
