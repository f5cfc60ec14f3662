#include "engine/device/camera/VideoInput.h"

#include <dlfcn.h>


namespace engine {

extern const char* const kVideoModulePath;  // written by the build (engine/device/CMakeLists.txt)

namespace {

using NewInput = VideoInput* (*)();

struct Module {
    NewInput make = nullptr;
    std::string error;
};

// Loaded once and kept for the process's life: inputs made from it may live until the end.
const Module& LoadModule() {
    static const Module module = [] {
        Module m;
        void* handle = dlopen(kVideoModulePath, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            m.error = std::string("the video module cannot be loaded: ") + (why ? why : kVideoModulePath);
            return m;
        }
        m.make = reinterpret_cast<NewInput>(dlsym(handle, "qv_new_video_input"));
        if (!m.make) m.error = std::string("the video module ") + kVideoModulePath + " has no entry point";
        return m;
    }();
    return module;
}

}  // namespace

Result<std::unique_ptr<VideoInput>> NewVideoInput() {
    const Module& module = LoadModule();
    if (!module.make) return Fail(module.error);
    return std::unique_ptr<VideoInput>(module.make());
}

}  // namespace engine
