// The file-name rule on any name: the result never leaves its folder.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/formats/FileName.h"

// A broken rule traps, which the fuzzer reports as a crash together with the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view name(reinterpret_cast<const char*>(data), size);
    if (auto file = engine::SafeFileName(name)) {
        if (file->empty() || *file == "." || *file == ".." || file->front() == '.' ||
            file->find('/') != std::string::npos || file->find('\0') != std::string::npos ||
            file->size() > 150)
            __builtin_trap();
    } else if (!name.empty()) {
        // Only an empty name may be refused; any other has to yield a usable file name.
        __builtin_trap();
    }
    if (auto rel = engine::SafeRelativePath(name)) {
        if (rel->front() == '/') __builtin_trap();
        // Iterating a path gives an empty last part after a trailing slash, so "a/" would trap as
        // well.
        for (const auto& part : std::filesystem::path(*rel))
            if (part == ".." || part == "." || part.empty()) __builtin_trap();
    }
    return 0;
}
