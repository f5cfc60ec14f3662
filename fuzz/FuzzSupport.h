#pragma once
// Small helpers the fuzz targets share: the input as text, a scratch folder of this process, and
// a check that stops the run on a broken invariant (a finding) in either build.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A folder of this process, made once and removed at exit.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("qv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] { std::error_code ec; std::filesystem::remove_all(Scratch(), ec); });
        return d;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok) Finding(what);
}

// The source tree (for the sample data some targets start from); the built-in folder is compiled
// into qv_fuzz_support alone, so the other units stay the same in every clone.
extern const char* const kSourceDir;
inline std::filesystem::path SourceDir() {
    if (const char* env = std::getenv("QV_SOURCE_DIR")) return env;
    return kSourceDir;
}

}  // namespace fuzz
