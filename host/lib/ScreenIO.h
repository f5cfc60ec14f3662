#pragma once
// The host's screen and touch: screenshots of what the engine drew, and the input script played
// into the engine's input at its times.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace qorvote::host {

class ScreenIO {
public:
    virtual ~ScreenIO() = default;
    // Null when this build has no drawing.
    static std::unique_ptr<ScreenIO> Install(engine::Engine& engine);
    virtual bool SavePng(const std::filesystem::path& file, std::string* error) = 0;
};

class InputScript {
public:
    virtual ~InputScript() = default;
    // Null with an error naming the line for a script that does not parse.
    static std::unique_ptr<InputScript> Parse(const std::string& text, std::string* error);
    virtual void Install(engine::Engine& engine) = 0;
    // What was played so far, one line per event with its time ("1.00s tap 540 960").
    virtual std::vector<std::string> Played() const = 0;
};

}  // namespace qorvote::host
