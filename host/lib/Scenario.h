#pragma once
// A demo scenario: a small text file in the demos folder (content/demos/<name>.demo).
//
// Format: "key = value" lines, then optionally a line "[script]" after which every line is the
// input script, verbatim. '#' starts a comment line, blank lines are skipped. The key
// "description" is the scenario's one-line description; every other key is a long option of
// `qorvote run` without its dashes, with its value as on the command line (a key may repeat, as
// the option may; a flag takes "true" or "false"). A relative "script" path is relative to the
// demos folder.
//
//   locale = en-GB
//   seconds = 3
//   screenshot-at = 0.5,2.5
//   [script]
//   1.0 tap 540 1700
//
// Contract: Load fails with a message naming the file and line for a line that is not
// "key = value" or a missing file; the option names and values are checked when the scenario is
// turned into run options (Cli), with the same errors as on the command line.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Result.h"

namespace qorvote::host {

struct Scenario {
    std::string name;         // the file name without ".demo"
    std::filesystem::path file;
    std::string description;
    std::vector<std::pair<std::string, std::string>> options;  // in file order
    std::string script;       // the [script] section
    int scriptLine = 0;       // line number where the script starts (for messages)

    static engine::Result<Scenario> Load(const std::filesystem::path& file);
    // Every *.demo file of a folder, sorted by name. Files that fail to load are reported in errors.
    static std::vector<Scenario> LoadAll(const std::filesystem::path& folder, std::vector<std::string>* errors);
};

// The demos folder of this tree.
// The checkout this program was built from (the demos and the golden screenshots live there).
std::filesystem::path SourceTree();
std::filesystem::path DefaultDemosDir();

}  // namespace qorvote::host
