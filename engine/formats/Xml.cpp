/*
 * Wraps pugixml so that failures come back as error texts. Document::Parse loads the tree and
 * records the first problem in error_, which Document::Select checks before it searches. Document
 * and Node searches both end in SelectFrom, whose hits are light handles into the tree.
 */
#include "engine/formats/Xml.h"

namespace engine::xml {

namespace {

Selection SelectFrom(pugi::xml_node from, std::string_view path) {
    Selection result;
    try {
        // pugixml compiles the path here and throws on bad syntax; it wants a zero-terminated
        // string, which a string_view does not promise.
        pugi::xpath_query query(std::string(path).c_str());
        for (const pugi::xpath_node& hit : from.select_nodes(query)) {
            // An attribute hit has no node, so a path such as "@Code" yields an empty selection
            // without an error.
            if (hit.node()) result.nodes.emplace_back(hit.node());
        }
    } catch (const pugi::xpath_exception& e) {
        result.error = std::string("bad path \"") + std::string(path) + "\": " + e.what();
    }
    return result;
}

}  // namespace

std::string Node::Name() const { return node_.name(); }

std::string Node::Attribute(std::string_view name) const {
    return node_.attribute(std::string(name).c_str()).value();
}

// Tells an absent attribute from an empty one, which Attribute() cannot.
bool Node::HasAttribute(std::string_view name) const {
    return static_cast<bool>(node_.attribute(std::string(name).c_str()));
}

std::string Node::Text() const { return node_.text().get(); }

Selection Node::Select(std::string_view path) const { return SelectFrom(node_, path); }

Document Document::Parse(std::string_view text, size_t maxBytes) {
    Document doc;
    if (text.size() > maxBytes) {
        doc.error_ = "XML document larger than " + std::to_string(maxBytes) + " bytes";
        return doc;
    }
    pugi::xml_parse_result parsed =
        doc.doc_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        doc.error_ = std::string("XML error: ") + parsed.description() + " at offset " +
                     std::to_string(parsed.offset);
    } else if (!doc.doc_->document_element()) {
        doc.error_ = "XML error: no root element";
    } else {
        // pugixml accepts several top-level elements, so they are counted here. Comments and
        // declarations beside the root do not count.
        int roots = 0;
        for (pugi::xml_node n : doc.doc_->children()) roots += n.type() == pugi::node_element;
        if (roots > 1) doc.error_ = "XML error: more than one root element";
    }
    return doc;
}

Node Document::Root() const { return Node(doc_->document_element()); }

Selection Document::Select(std::string_view path) const {
    // A failed parse can leave a partial tree, which must not be searched as if it were whole.
    if (!ok()) return Selection{{}, error_};
    return SelectFrom(*doc_, path);
}

}  // namespace engine::xml
