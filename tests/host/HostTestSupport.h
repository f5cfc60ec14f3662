#pragma once
// Runs of the `qorvote` command inside the test process, in a fresh folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/lib/Cli.h"

namespace hosttest {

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

struct CliResult {
    int code = -1;
    std::string out, err;
};

inline CliResult Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    CliResult r;
    r.code = qorvote::host::RunCli(args, out, err, false);
    r.out = out.str();
    r.err = err.str();
    return r;
}

class HostTest : public ::testing::Test {
protected:
    HostTest() {
        root = fs::temp_directory_path() /
               ("qv-host-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
    }
    ~HostTest() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

inline fs::path SourceDir() { return QV_SOURCE_DIR; }

}  // namespace hosttest
