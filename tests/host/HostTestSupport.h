#pragma once
// Runs of the `qorvote` command inside the test process, in a fresh folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/lib/commands/Cli.h"
#include "tests/support/Files.h"

namespace hosttest {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::SourceDir;
using testsupport::WriteFile;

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
    testsupport::TempFolder folder{"host"};
    const fs::path& root = folder.path();
};

}  // namespace hosttest
