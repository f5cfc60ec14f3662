#pragma once
// XML documents on pugixml: parse, select nodes by path, read attributes.
//
// Contract: Parse() never throws; a text that is not well-formed (or is over maxBytes) gives a
// document with ok() false and an error naming what and where. Select() takes an XPath such as
// "Languages/Language", relative to the document, and returns the element nodes in document
// order; a path that is not valid XPath gives an error instead of nodes. Attribute() of an absent
// attribute is the empty text. Nodes are views into their Document and must not outlive it.
//
// Usage:
//   auto doc = engine::xml::Document::Parse(text);
//   if (!doc.ok()) { engine::Log(doc.error()); return; }
//   for (const auto& lang : doc.Select("Languages/Language").nodes)
//       if (lang.Attribute("Code") == code) Use(lang.Attribute("SplashText"));
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace engine::xml {

struct Selection;

class Node {
public:
    Node() = default;
    explicit Node(pugi::xml_node node) : node_(node) {}

    std::string Name() const;
    std::string Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    std::string Text() const;  // the node's own text content
    Selection Select(std::string_view path) const;

private:
    pugi::xml_node node_;
};

struct Selection {
    std::vector<Node> nodes;
    std::string error;
    bool ok() const { return error.empty(); }
};

class Document {
public:
    static constexpr size_t kDefaultMaxBytes = 8 * 1024 * 1024;
    static Document Parse(std::string_view text, size_t maxBytes = kDefaultMaxBytes);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Node Root() const;
    Selection Select(std::string_view path) const;

private:
    std::unique_ptr<pugi::xml_document> doc_ = std::make_unique<pugi::xml_document>();
    std::string error_;
};

}  // namespace engine::xml
