#pragma once
// The `qorvote` command: run, demo, prefs, devserver, pack.
//
// Contract: RunCli parses the arguments with CLI11, prints help and errors in CLI11's way (errors
// on `err`, with a hint to --help; exit code 0 for --help, non-zero for a bad option) and runs the
// chosen subcommand. Summaries and results go to `out`. `terminal` says whether `out` is a
// terminal (the one-line status is shown only then). Never throws.
//
//   int main(int argc, char** argv) {
//       return qorvote::host::RunCli(argc, argv, std::cout, std::cerr, isatty(1));
//   }
#include <ostream>
#include <string>
#include <vector>

namespace qorvote::host {

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool terminal = false);
// The same with the arguments after the program name.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal = false);

}  // namespace qorvote::host
