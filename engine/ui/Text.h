#pragma once
// A text label: the text, its colour, font family and style, size in pixels and alignment inside
// the rect. Lines wrap at the rect's width (at spaces, or inside a word too long for a line);
// '\n' breaks a line. Drawn with FreeType: "DejaVu Sans" by default, bold style from
// "DejaVu Sans Bold".
//
//   auto& label = go.AddComponent<engine::Text>();
//   label.SetText("Loading...");
//   label.fontStyle = engine::Text::FontStyle::Bold;
//   label.alignment = engine::Text::Anchor::MiddleCenter;
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class FontStyle { Normal, Bold };
    enum class Anchor {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };

    std::string font = "DejaVu Sans";
    FontStyle fontStyle = FontStyle::Normal;
    float fontSize = 14;
    Anchor alignment = Anchor::UpperLeft;
    float lineSpacing = 1;  // times the font's own line height

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace engine
