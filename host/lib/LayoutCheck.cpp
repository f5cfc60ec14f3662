/*
 * Walks each root's RectTransform tree once, depth first, handing the world matrix, alpha, clip
 * rectangle and panel down as arguments. Texts and button positions are judged during that walk,
 * and enabled buttons that show whole are also collected in controls_. CheckOverlaps compares them
 * in pairs, so it has to run after the last root has been walked. Findings pass through Add into
 * the one vector that CheckLayout owns and returns.
 */
#include "host/lib/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"

namespace qorvote::host {

namespace {

using engine::Rect;
using engine::RectTransform;

// Rounding in the layout arithmetic and antialiased edges are not findings.
constexpr float kSlack = 1.5f;

// Starts from the first corner, not from zero, so a box far from the origin stays tight. A turned
// rectangle gives its larger upright box: a 100 by 100 square at 45 degrees becomes about 141 by
// 141.
Rect Bounds(const std::array<engine::Vec2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The slack applies to each edge on its own: with 1.5, a box from -1 to 1081 still lies inside 0
// to 1080, while one starting at -2 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

float OverlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    // Both sides are tested before multiplying, because boxes apart in both directions give two
    // negatives: -10 times -5 would pass for an area of 50.
    return w > 0 && h > 0 ? w * h : 0;
}

std::string Number(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
}

std::string Quote(const std::string& s) {
    std::string t = s;
    std::replace(t.begin(), t.end(), '\n', ' ');
    // A text of 41 bytes keeps its first 37 plus three dots, so at most 40 stand between the
    // quotes.
    if (t.size() > 40) t = t.substr(0, 37) + "...";
    return "\"" + t + "\"";
}

// The pointers are borrowed from the scene, so a Control holds only while the tree stays
// unchanged. A null panel means no canvas group on the button or above it.
struct Control {
    const engine::GameObject* object;
    const engine::GameObject* panel;
    std::string path;
    Rect screen;
};

class Walker {
public:
    Walker(const engine::Engine& e, std::vector<LayoutFinding>& out)
        : scene_(e.activeSceneName()),
          screen_{0, 0, float(e.screenWidth()), float(e.screenHeight())},
          safe_(e.safeArea()),
          out_(out) {}

    // The alpha, clip and panel parameters are this call's own copies: changing them here reaches
    // the children below but not the siblings walked next.
    void Walk(const RectTransform& t, const engine::WorldMatrix* parent, float alpha, std::optional<Rect> clip,
              const engine::GameObject* panel, const std::string& parentPath) {
        const engine::GameObject& go = t.gameObject();
        if (!go.activeInHierarchy() || go.destroyPending()) return;
        alpha = engine::CanvasGroup::Combine({alpha, true, true}, go).alpha;
        if (alpha <= 0.01f) return;
        // Set before the button is recorded below, so a group on the button's own object already
        // counts as its panel.
        if (go.GetComponent<engine::CanvasGroup>()) panel = &go;
        const std::string path = parentPath.empty() ? go.name : parentPath + "/" + go.name;
        const engine::WorldMatrix world = parent ? engine::WorldMatrix::Child(*parent, t) : engine::WorldMatrix::Of(t);
        const engine::Affine2D m = world.ToScreen();
        const Rect local = t.rect();
        const Rect onScreen = Bounds(engine::ScreenCorners(m, local));
        if (auto* mask = go.GetComponent<engine::RectMask2D>(); mask && mask->enabled()) {
            Rect r = onScreen;
            if (clip) {
                const float x0 = std::max(r.xMin(), clip->xMin()), y0 = std::max(r.yMin(), clip->yMin());
                const float x1 = std::min(r.xMax(), clip->xMax()), y1 = std::min(r.yMax(), clip->yMax());
                // Nested masks intersect. When they do not meet, the width would turn negative, so
                // it is held at zero: 0 to 100 within 150 to 300 gives x0 150, x1 100, width 0.
                r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            clip = r;
        }
        // Half hidden by a scroll view's edge is how a list looks; only what shows whole counts.
        const bool whole = !clip || Inside(onScreen, *clip);
        if (whole) {
            for (const auto& c : go.components()) {
                auto* text = dynamic_cast<const engine::Text*>(c.get());
                if (text && text->enabled() && text->color.a > 0.01f) CheckText(*text, local, path);
            }
            if (auto* b = go.GetComponent<engine::Button>(); b && b->enabled()) {
                CheckPlace(onScreen, path);
                controls_.push_back({&go, panel, path, onScreen});
            }
        }
        // Runs even when this object is not whole: a long list's content is cut by the mask while
        // single rows in it still show completely.
        for (const RectTransform* child : t.children()) Walk(*child, &world, alpha, clip, panel, path);
    }

    void CheckOverlaps() {
        for (size_t i = 0; i < controls_.size(); ++i)
            for (size_t j = i + 1; j < controls_.size(); ++j) {
                const Control &a = controls_[i], &b = controls_[j];
                // Two buttons without any canvas group both have a null panel, so they are
                // compared with each other.
                if (a.panel != b.panel) continue;
                if (a.object->transform().IsChildOf(b.object->transform()) ||
                    b.object->transform().IsChildOf(a.object->transform()))
                    continue;
                // In a's own space, so two buttons turned alike (on one card of a wheel) meet only
                // where they really do.
                const Rect ra = a.object->transform().rect();
                Rect rb = b.screen;
                // The corners of b go from its own space to the screen and from there back through
                // a's inverse. A flattened transform has no inverse, hence the test.
                if (auto back = engine::LocalToScreen(a.object->transform()).Inverse()) {
                    const engine::Affine2D mb = engine::LocalToScreen(b.object->transform());
                    auto corners = engine::ScreenCorners(mb, b.object->transform().rect());
                    for (auto& p : corners) p = back->Apply(p);
                    rb = Bounds(corners);
                } else {
                    continue;  // edge-on: nothing shows
                }
                const float area = OverlapArea(ra, rb);
                const float smaller = std::min(ra.width * ra.height, rb.width * rb.height);
                // Both limits must be passed: 1.5 * 1.5 * 16 = 36 square units, and 2% of the
                // smaller button. For a 200 by 100 button that is 400, so a shared strip of 200 by
                // 1.5 (300) is ignored and one of 200 by 3 (600) is reported.
                if (area > kSlack * kSlack * 16 && area > 0.02f * smaller)
                    Add(a.path, "overlaps " + b.path);
            }
    }

private:
    void CheckText(const engine::Text& text, const Rect& box, const std::string& path) {
        if (text.text().empty() || text.fontSize <= 0 || box.width <= 0) return;
        // Measured in the object's local units, the same ones the box height is compared in. A
        // split word is reported ahead of a cut text, so one text gives at most one finding.
        const engine::TextFit fit = engine::MeasureText(text, box.width);
        if (fit.brokenWord) {
            std::string lines;
            for (const auto& l : fit.lines) lines += (lines.empty() ? "" : "/") + l;
            Add(path, "text " + Quote(text.text()) + " splits a word: " + Quote(lines));
        } else if (fit.height > box.height + kSlack) {
            Add(path, "text " + Quote(text.text()) + " is cut: " + std::to_string(fit.lines.size()) + " lines need " +
                          Number(fit.height) + " of " + Number(box.height));
        }
    }

    void CheckPlace(const Rect& r, const std::string& path) {
        if (!Inside(r, screen_)) {
            Add(path, "outside the screen (" + Number(r.xMin()) + ", " + Number(r.yMin()) + " to " + Number(r.xMax()) +
                          ", " + Number(r.yMax()) + ")");
            // A button off the screen would usually miss the safe area too; returning keeps it to
            // one finding.
            return;
        }
        if (!Inside(r, safe_))
            Add(path, "in the unsafe band (y " + Number(r.yMin()) + " to " + Number(r.yMax()) + ", safe " +
                          Number(safe_.yMin()) + " to " + Number(safe_.yMax()) + ")");
    }

    void Add(const std::string& path, std::string what) { out_.push_back({scene_, path, std::move(what)}); }

    std::string scene_;
    Rect screen_, safe_;
    std::vector<LayoutFinding>& out_;
    std::vector<Control> controls_;
};

}  // namespace

std::vector<LayoutFinding> CheckLayout(const engine::Engine& engine) {
    std::vector<LayoutFinding> out;
    Walker walker(engine, out);
    for (const RectTransform* root : engine.RootTransforms()) walker.Walk(*root, nullptr, 1.0f, std::nullopt, nullptr, "");
    walker.CheckOverlaps();
    return out;
}

}  // namespace qorvote::host
