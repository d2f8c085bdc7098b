// The query interface's XML reply: the page text it carries, and the nesting depth measured
// before the XML reader (which recurses per level) is let near it.
#include "support/LogCapture.h"
#include "support/WikiTestServer.h"
#include "wiki/WKReply.h"

#include <gtest/gtest.h>

using RZ::Dialog::WKReply;

namespace {

/// `count` nested elements named `open` ... `close`, inside an api element.
std::string nested(int count, const std::string& open = "<a>", const std::string& close = "</a>") {
  std::string xml = "<api>";
  for (int i = 0; i < count; ++i) xml += open;
  for (int i = 0; i < count; ++i) xml += close;
  return xml + "</api>";
}

TEST(Reply, DepthCountsOnlyElementsThatNest) {
  struct Case {
    std::string xml;
    int depth;
  };
  const Case cases[] = {
      {"", 0},
      {"plain text > <", 1},
      {rztest::WikiTestServer::pageXml("{{Infobox x}} <a> text"), 6},
      {"<a></a><b></b><c/><d x='1'/>", 1},
      {nested(300), 301},
      {nested(300, "<a/>", ""), 1},
      {"<a><!-- <b><c><d> --></a>", 1},
      {"<a><![CDATA[<b><c><d>]]></a>", 1},
      {"<?xml version=\"1.0\"?><!DOCTYPE a><a><?pi <b><c> ?></a>", 1},
      // A quoted value may hold '>' and '/>': the tag still opens a level.
      {"<a x=\"/>\"><b y = '>'><c></c></b></a>", 3},
      // Quotes in names open no value: what follows is counted.
      {"<a b\"='v'><c><d>", 3},
      {"<a=\"><b><c>", 3},
      // An unclosed tag, a stray close and a value never closed.
      {"<a><b", 2},
      {"</a></a><b>", 1},
      {"<a x='<b><c>", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(WKReply::depth(c.xml), c.depth) << c.xml;
}

/// A reply holding the page text "Texte" and, beside its revisions, elements nested to `depth`.
std::string replyOfDepth(int depth) {
  const int extra = depth - 4;  // api, query, pages and page hold the nest
  std::string nest;
  for (int i = 0; i < extra; ++i) nest = "<a>" + nest + "</a>";
  return "<api><query><pages><page><revisions><rev>Texte</rev></revisions>" + nest + "</page></pages></query></api>";
}

TEST(Reply, PageTextIsReadUpToTheDepthBound) {
  QString text;
  ASSERT_EQ(WKReply::depth(replyOfDepth(WKReply::MaxDepth)), WKReply::MaxDepth);
  EXPECT_TRUE(WKReply::readPage(replyOfDepth(WKReply::MaxDepth), text));
  EXPECT_EQ(text.toStdString(), "Texte");

  text.clear();
  rztest::LogCapture log;
  EXPECT_FALSE(WKReply::readPage(replyOfDepth(WKReply::MaxDepth + 1), text));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_TRUE(log.contains("Reply nested deeper than 256 levels"));
  EXPECT_FALSE(log.contains("Cannot read xml"));
}

}  // namespace
