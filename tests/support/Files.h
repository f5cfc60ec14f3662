#pragma once
// Files for tests: whole-file reads and writes, the source tree, and a fresh temporary folder per
// test that goes with everything in it when its holder goes.
//
//   testsupport::TempFolder folder("host");        // /tmp/qv-host-<pid>-<random>, empty
//   testsupport::WriteFile(folder.path() / "a/b.txt", "text");   // makes a/ on the way
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The checkout the tests were built from (compiled into qv_test_support alone, so that every other
// unit stays the same in every clone and a compiler cache shares it).
extern const char* const kSourceDir;
inline fs::path SourceDir() { return kSourceDir; }
// The build folder the tests were built in, which holds the content generated at build time.
extern const char* const kBuildDir;
inline fs::path BuildDir() { return kBuildDir; }

// `tag` names the area in the folder's name, so that a folder left by a crashed run says whose it is.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag)
        : path_(fs::temp_directory_path() / ("qv-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(std::random_device{}()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace testsupport
