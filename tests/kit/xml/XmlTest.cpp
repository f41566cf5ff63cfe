/*
 * Checks the XML parser on a well-formed document, whose elements and attributes must keep their
 * order, and on input it must refuse with an error that names the source.
 */
#include "kit/xml/Xml.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Error.h"
#include "support/ErrorText.h"

namespace {

TEST(XmlTest, KeepsElementsAndAttributesInDocumentOrderAndDropsText) {
  auto xml = kit::Xml::parse(R"(<?xml version="1.0"?>
<!-- a comment --><font a="1" b="two">text<info lspace="0"/><chars><char id="65"/><char id="66"/></chars></font>)");
  // The declaration and the comment before the root element do not count as elements.
  ASSERT_EQ(xml->elements().size(), 1u);
  const auto& font = xml->elements()[0];
  EXPECT_EQ(font.name, "font");
  ASSERT_EQ(font.attributes.size(), 2u);
  EXPECT_EQ(*font.attribute("b"), "two");
  // A missing attribute gives null, so a caller has to check before reading through the pointer.
  EXPECT_EQ(font.attribute("c"), nullptr);
  ASSERT_EQ(font.children.size(), 2u) << "the text node is not an element";
  EXPECT_TRUE(font.children[0].hasAttribute("lspace"));
  EXPECT_EQ(*font.children[1].children[1].attribute("id"), "66");
}

TEST(XmlTest, MalformedOrTooDeepTextIsATextErrorNamingTheSource) {
  std::string deep;
  // The <= nests MAX_DEPTH + 1 elements, one past the limit. They are all closed again, so only
  // the depth can be the reason for the refusal.
  for (int i = 0; i <= kit::Xml::MAX_DEPTH; ++i) deep += "<a>";
  for (int i = 0; i <= kit::Xml::MAX_DEPTH; ++i) deep += "</a>";
  struct Case {
    std::string text, fragment;
  };
  for (const auto& c : {Case{"<font><chars></font>", "font.fnt: not well-formed XML"},
                        Case{"", "font.fnt: not well-formed XML"}, Case{deep, "nested deeper than"}}) {
    const std::string error = testing_support::errorOf([&] { kit::Xml::parse(c.text, "font.fnt"); });
    EXPECT_NE(error.find(c.fragment), std::string::npos) << "error: '" << error << "'";
  }
}

}  // namespace
