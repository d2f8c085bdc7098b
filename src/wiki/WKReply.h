// The XML reply of the encyclopedia's query interface. The page's wiki text is the text of
// api/query/pages/page/revisions/rev. The XML reader recurses once per element level, so a reply
// is measured first by a flat scan of its tags and refused when it nests deeper than any real
// reply could: a hostile or broken server cannot exhaust the stack.
#pragma once

#include <QString>
#include <string>

namespace RZ {
namespace Dialog {

class WKReply {
public:
  /// The deepest element nesting a reply may have; a real reply has six levels.
  static constexpr int MaxDepth = 256;

  /// The deepest element nesting of an XML text, from its tags alone (comments, processing
  /// instructions, character data and declarations skipped, quoted attribute values read as
  /// values). Never below what an XML reader would build; a malformed text may count deeper.
  static int depth(const std::string& xml);
  /// The page's wiki text from the reply into `pageText`. False when the reply nests deeper than
  /// MaxDepth or is no XML (each logged, "Dialog", error), or holds no page text (no log).
  static bool readPage(const std::string& reply, QString& pageText);
};

}  // namespace Dialog
}  // namespace RZ
