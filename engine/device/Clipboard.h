#pragma once
// The clipboard: one text, shared by everyone in the process. Thread-safe.
//
//   engine::Device::Clipboard().SetText(hashtags);
#include <mutex>
#include <string>

namespace engine {

class Clipboard {
public:
    void SetText(std::string text) {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }
    std::string Text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

}  // namespace engine
