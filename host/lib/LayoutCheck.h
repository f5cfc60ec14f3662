#pragma once
// The layout check: what a person would see wrong on the screen as it stands, found in the UI
// tree of every open scene (drawn or not):
// - a text that does not fit its box: a word split inside because it is wider than the box,
//   or more lines than the box is high (the rest is cut);
// - a button outside the screen, or in the screen's unsafe bands (notch, home indicator);
// - two buttons of one panel (the nearest canvas group above them) covering each other, neither
//   inside the other.
// Only what shows counts: active objects with some alpha, and inside their scroll view's mask.
//
//   for (const auto& f : qorvote::host::CheckLayout(engine)) std::cout << f.Text() << "\n";
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace qorvote::host {

struct LayoutFinding {
    std::string scene;  // the active scene's name
    std::string path;   // the object, by child names from its root
    std::string what;
    std::string Text() const { return scene + ": " + path + ": " + what; }
};

std::vector<LayoutFinding> CheckLayout(const engine::Engine& engine);

}  // namespace qorvote::host
