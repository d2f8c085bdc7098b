// Feeds arbitrary bytes to DialogParser as the content of a topic file. Whatever the bytes, the
// parse must end (no crash, no hang, no sanitizer report), close the list with "endTopic", and
// report a failure with at least one error.
#include "parser/DialogParser.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  static RZ::Dialog::DialogParser parser;
  const QString path = folder.filePath(QStringLiteral("fuzz_enu.top"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();

  QList<RZ::Dialog::Instruction> instructions;
  QList<RZ::Dialog::Error> errors;
  QStringList includes;
  bool overloaded = false;
  const bool parsed = parser.parse(path, instructions, errors, includes, &overloaded);
  if (instructions.isEmpty() || instructions.last().getName() != QLatin1String("endTopic"))
    std::abort();
  if (!parsed && errors.size() < 2)
    std::abort();
  return 0;
}
