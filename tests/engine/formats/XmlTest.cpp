/*
 * Parses XML text into a document and selects elements by a path that starts at the root's name.
 * Failure is reported on two levels: the document has its own ok() and error(), and each selection
 * has its own ok(), so finding nothing differs from being unable to search.
 */
#include <gtest/gtest.h>

#include "engine/formats/Xml.h"

namespace {

TEST(Xml, SelectsPathInDocumentOrderAndReadsAttributes) {
    auto doc = engine::xml::Document::Parse(R"(<?xml version="1.0" encoding="utf-8"?>
<Languages>
  <Language Code="en" SplashText="Hello &amp; welcome"/>
  <Other Code="xx"/>
  <Language Code="es" SplashText="Hola"><Child Code="no"/>text</Language>
</Languages>)");
    ASSERT_TRUE(doc.ok()) << doc.error();
    auto sel = doc.Select("Languages/Language");
    ASSERT_TRUE(sel.ok());
    // Other and the nested Child also have a Code, but neither lies on the path, so only two nodes
    // may come back.
    ASSERT_EQ(sel.nodes.size(), 2u);
    EXPECT_EQ(sel.nodes[0].Attribute("Code"), "en");
    EXPECT_EQ(sel.nodes[0].Attribute("SplashText"), "Hello & welcome");
    EXPECT_EQ(sel.nodes[1].Attribute("Code"), "es");
    // A missing attribute reads as empty text, so only HasAttribute can tell it from one that is
    // present but empty.
    EXPECT_EQ(sel.nodes[1].Attribute("Missing"), "");
    EXPECT_FALSE(sel.nodes[1].HasAttribute("Missing"));
    EXPECT_TRUE(doc.Select("Nothing/Here").nodes.empty());
}

TEST(Xml, Errors) {
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"not XML", "{\"json\": true}"},
        {"unclosed element", "<Languages><Language Code=\"en\"></Languages>"},
        {"bad attribute", "<Languages><Language Code=en/></Languages>"},
        {"two roots", "<a/><b/>"},
    };
    for (const auto& c : cases) {
        auto doc = engine::xml::Document::Parse(c.text);
        EXPECT_FALSE(doc.ok()) << c.what;
        EXPECT_FALSE(doc.error().empty()) << c.what;
        // Select may still be called after a failed parse: it gives no nodes and is not ok.
        EXPECT_TRUE(doc.Select("Languages/Language").nodes.empty()) << c.what;
        EXPECT_FALSE(doc.Select("Languages/Language").ok()) << c.what;
    }
    auto good = engine::xml::Document::Parse("<Languages/>");
    ASSERT_TRUE(good.ok());
    auto bad = good.Select("Languages[");
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.nodes.empty());

    // The text is 107 bytes of well-formed XML, so only the limit of 50 can reject it.
    auto big = engine::xml::Document::Parse("<a>" + std::string(100, 'x') + "</a>", 50);
    EXPECT_FALSE(big.ok());
}

}  // namespace
