// qorvote: the host app stand-in and its tools.
#include <unistd.h>

#include <iostream>

#include "host/lib/commands/Cli.h"

int main(int argc, char** argv) {
    return qorvote::host::RunCli(argc, argv, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1);
}
