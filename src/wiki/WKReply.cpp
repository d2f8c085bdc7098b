// The depth scan walks the tags once, left to right, with no stack: an opening tag that does not
// close itself goes one level down, a closing tag one level up. Text between tags never nests.
#include "wiki/WKReply.h"

#include "platform/Log.h"

#include <algorithm>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cctype>
#include <cstring>
#include <sstream>

namespace RZ {
namespace Dialog {

namespace {

const char* const Log = "Dialog";
const char* const Function = "RZ::Dialog::WKParser::request";

/// Markup that holds no element, with the text that ends it.
struct Skipped {
  const char* start;
  const char* end;
};
const Skipped SkippedMarkup[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};

/// The index just past `end` from `from`; the text's size when it never comes.
std::size_t after(const std::string& xml, std::size_t from, const char* end) {
  const std::size_t found = xml.find(end, from);
  return found == std::string::npos ? xml.size() : found + std::strlen(end);
}

/// True for the characters that end an element's name.
bool endsName(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '>' || c == '?' || c == '\0'; }

/// The index of the '>' that ends the tag begun at `from` (just after its '<'); the text's size
/// when the tag never ends. As in the reader, a name may hold quotes and equal signs, and only a
/// quote after an attribute's '=' opens a value, which may hold '>'.
std::size_t tagEnd(const std::string& xml, std::size_t from) {
  std::size_t i = from;
  while (i < xml.size() && !endsName(xml[i])) ++i;
  bool value = false;  // an '=' came, and only blanks since
  for (; i < xml.size(); ++i) {
    const char c = xml[i];
    if (c == '>') return i;
    if (value && (c == '"' || c == '\'')) {
      i = xml.find(c, i + 1);
      if (i == std::string::npos) return xml.size();
      value = false;
    } else if (c == '=') {
      value = true;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      value = false;
    }
  }
  return xml.size();
}

}  // namespace

int WKReply::depth(const std::string& xml) {
  int level = 0;
  int deepest = 0;
  std::size_t i = xml.find('<');
  while (i < xml.size()) {
    const Skipped* skipped = std::find_if(std::begin(SkippedMarkup), std::end(SkippedMarkup),
                                          [&](const Skipped& s) { return xml.compare(i, std::strlen(s.start), s.start) == 0; });
    if (skipped != std::end(SkippedMarkup)) {
      i = after(xml, i + std::strlen(skipped->start), skipped->end);
    } else {
      const std::size_t end = tagEnd(xml, i + 1);
      if (xml.compare(i, 2, "</") == 0)
        level = std::max(0, level - 1);
      else if (end >= xml.size() || xml[end - 1] != '/')
        deepest = std::max(deepest, ++level);
      i = end + 1;
    }
    i = xml.find('<', i);
  }
  return deepest;
}

bool WKReply::readPage(const std::string& reply, QString& pageText) {
  namespace pt = boost::property_tree;
  if (depth(reply) > MaxDepth) {
    KU_LOG_AT(ku::log::Level::Error, Log, Function) << "Reply nested deeper than " << MaxDepth << " levels";
    return false;
  }
  pt::ptree tree;
  try {
    std::istringstream in(reply);
    pt::read_xml(in, tree);
  } catch (const pt::ptree_error&) {
    KU_LOG_AT(ku::log::Level::Error, Log, Function) << "Cannot read xml";
    return false;
  }
  const auto page = tree.get_child_optional("api.query.pages.page");
  if (!page) return false;
  for (const auto& child : *page) {
    if (child.first != "revisions") continue;
    const auto revision = child.second.get_child_optional("rev");
    if (!revision) return false;
    pageText = QString::fromStdString(revision->data());
    return true;
  }
  return false;
}

}  // namespace Dialog
}  // namespace RZ
