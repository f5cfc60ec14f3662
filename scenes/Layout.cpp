/*
 * Turns boxes and style structs into engine objects, and finds those objects again by path. Area
 * creates and places an object, the Add functions put a component on an object that already
 * exists, and the named widget calls chain the two. Button and Panel build on the same pieces, so
 * a setting changed in an Add function reaches every widget made through it. Walk and
 * MissingComponent serve the Get template and report a mismatch by throwing.
 */
#include "scenes/Layout.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace qorvote::scenes {

namespace {

// Copies all five layout values, so nothing of a new object's default placement remains. A full
// box has anchors 0 to 1 and size 0, which stretches it over the parent; a pinned box has equal
// anchors, so its size alone gives the extent.
void Place(engine::GameObject& go, const Box& box) {
    auto& t = go.transform();
    t.anchorMin = box.min;
    t.anchorMax = box.max;
    t.pivot = box.pivot;
    t.sizeDelta = box.size;
    t.anchoredPosition = box.offset;
}

std::string Readable(const char* mangled) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. On failure the
    // mangled name is used, so the error message still names a type.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

}  // namespace

engine::GameObject& Canvas(std::string name) {
    auto& go = engine::GameObject::Create(std::move(name));
    Place(go, Box::Full());
    go.AddComponent<engine::CanvasScaler>().Apply();  // now: the scene is laid out as it is built
    return go;
}

engine::Vec2 CanvasSize(const engine::GameObject& inside) {
    // Climbs to the topmost ancestor, so any object of the scene will do as the starting point. A
    // root without a scaler answers with the size of its own rectangle.
    const engine::RectTransform* t = &inside.transform();
    while (t->parent()) t = t->parent();
    if (auto* scaler = t->gameObject().GetComponent<engine::CanvasScaler>()) return scaler->CanvasSize();
    return t->rect().size();
}

engine::GameObject& KeepAspect(engine::GameObject& go, bool cover) {
    auto& fitter = go.AddComponent<engine::AspectRatioFitter>();
    fitter.mode = cover ? engine::AspectRatioFitter::Mode::Envelope : engine::AspectRatioFitter::Mode::Fit;
    fitter.Apply();
    return go;
}

engine::GameObject& KeepSafe(engine::GameObject& go) {
    go.AddComponent<engine::SafeArea>().Apply();
    return go;
}

engine::GameObject& Area(engine::GameObject& parent, std::string name, Box box) {
    auto& go = engine::GameObject::Create(std::move(name), &parent);
    Place(go, box);
    return go;
}

engine::Text& AddLabel(engine::GameObject& go, std::string text, TextStyle style) {
    auto& label = go.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.fontSize = style.size;
    label.color = style.color;
    label.alignment = style.align;
    label.fontStyle = style.style;
    label.raycastTarget = false;
    return label;
}

engine::Image& AddPicture(engine::GameObject& go, PictureStyle style) {
    auto& image = go.AddComponent<engine::Image>();
    image.color = style.color;
    image.preserveAspect = style.preserveAspect;
    image.raycastTarget = style.catchesTouches;
    return image;
}

engine::RawImage& AddRawPicture(engine::GameObject& go, RawPictureStyle style) {
    auto& raw = go.AddComponent<engine::RawImage>();
    raw.color = style.color;
    raw.raycastTarget = style.catchesTouches;
    return raw;
}

engine::Button& AddButton(engine::GameObject& go, engine::Color color) {
    // The image must catch touches: a label laid over it takes none, so the image is what a touch
    // on the button hits.
    auto& image = AddPicture(go, {.color = color, .catchesTouches = true});
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    return button;
}

engine::CanvasGroup& AddCanvasGroup(engine::GameObject& go, bool hidden) {
    auto& group = go.AddComponent<engine::CanvasGroup>();
    group.SetShown(!hidden);
    return group;
}

engine::Text& Label(engine::GameObject& parent, std::string name, Box box, std::string text, TextStyle style) {
    return AddLabel(Area(parent, std::move(name), box), std::move(text), style);
}

engine::Image& Picture(engine::GameObject& parent, std::string name, Box box, PictureStyle style) {
    return AddPicture(Area(parent, std::move(name), box), style);
}

engine::RawImage& RawPicture(engine::GameObject& parent, std::string name, Box box, RawPictureStyle style) {
    return AddRawPicture(Area(parent, std::move(name), box), style);
}

ButtonParts Button(engine::GameObject& parent, std::string name, Box box, ButtonStyle style) {
    auto& go = Area(parent, std::move(name), box);
    auto& button = AddButton(go, style.color);
    // The label is a child filling the button. An empty string still creates one, to be filled
    // later; only an unset text leaves the pointer null.
    engine::Text* label = style.text ? &Label(go, "Text", Box::Full(), *style.text, style.label) : nullptr;
    // The dereference holds because AddButton has just set the target graphic.
    return {go, button, *button.targetGraphic, label};
}

engine::CanvasGroup& Panel(engine::GameObject& parent, std::string name, Box box, PanelStyle style) {
    auto& go = Area(parent, std::move(name), box);
    auto& group = AddCanvasGroup(go, style.hidden);
    // The background sits on the panel's own object, not on a child, so the canvas group that
    // hides the panel governs it too.
    if (style.background) AddPicture(go, {.color = *style.background, .catchesTouches = true});
    return group;
}

namespace detail {

// Goes down one child name per turn. For "A/B", the first turn finds A under the root and leaves
// "B" as the rest; the second finds no slash, takes "B" whole and returns that object.
engine::GameObject& Walk(const engine::GameObject& root, std::string_view path) {
    const engine::Transform* at = &root.transform();
    std::string_view rest = path;
    while (true) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        engine::RectTransform* next = at->Find(part);
        // An empty name counts as missing, so an empty path, a doubled slash or a trailing one
        // throws as well. The message gives the full path and the step that failed, with the
        // object reached so far.
        if (part.empty() || !next)
            throw std::logic_error("scene: no \"" + std::string(path) + "\" under \"" + root.name + "\" (\"" +
                                   std::string(part) + "\" is missing under \"" + at->gameObject().name + "\")");
        if (slash == std::string_view::npos) return next->gameObject();
        at = next;
        rest = rest.substr(slash + 1);
    }
}

// Reached from Get once Walk has found the object, so the path is right and only the component is
// absent. It has to throw: Get returns nothing after this call.
void MissingComponent(const engine::GameObject& root, std::string_view path, const char* type) {
    throw std::logic_error("scene: \"" + root.name + "/" + std::string(path) + "\" has no " + Readable(type));
}

}  // namespace detail

}  // namespace qorvote::scenes
