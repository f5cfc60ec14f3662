#pragma once
// The device's browser: records every address it is asked to open, and hands it to the host's
// opener when one is set (the desktop host may start a real browser). Thread-safe.
//
//   engine::Device::Browser().Open(url);
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Browser {
public:
    void Open(const std::string& url) {
        std::function<void(const std::string&)> opener;
        {
            std::lock_guard lock(mutex_);
            opened_.push_back(url);
            opener = opener_;
        }
        if (opener) opener(url);
    }
    std::vector<std::string> Opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    void SetOpener(std::function<void(const std::string&)> opener) {
        std::lock_guard lock(mutex_);
        opener_ = std::move(opener);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> opener_;
};

}  // namespace engine
