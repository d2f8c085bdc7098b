// The generated topic script of about 10 MB that the parser and tool-run benchmarks share: rules
// with choices, options, concepts, variables, commands, proposals, sub-rules and blocks.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace {

const qint64 scriptBytes = 10 * 1000 * 1000;  // size the generated script reaches at least

// One group of statements, numbered so that names differ from one group to the next.
QByteArray statements(int n) {
  const QByteArray i = QByteArray::number(n);
  return "concept:(colors" + i + ") [red \"dark blue\" green yellow]\n"
         "u:([hello hi hey] {there} ~colors" + i + " *) hi $name=Paul, how are you ?\n"
         "    u1:(fine) great ^goto(greetings" + i + ")\n"
         "    u1:({not} bad) $mood==sad ^sameProposal\n"
         "proposal: %intro" + i + " do you like music ? ^runTag(dance)\n"
         "    u1:(yes) me too $likes=music\n"
         "    e1: sorry, I did not understand\n"
         "u:(what time is it _*) it is ^sayTime(now, local, short) # a comment\n"
         "u:(script) %script print(1, 2) %script\n";
}

/// Writes the script as bench_enu.top into the folder; answers its path.
QString writeScript(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("bench_enu.top"));
  QByteArray text = "topic: ~bench ^noStay ()\nlanguage: enu\n";
  for (int n = 0; text.size() < scriptBytes; ++n)
    text += statements(n);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(text);
  return path;
}

}  // namespace
