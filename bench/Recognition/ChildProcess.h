#pragma once

#include <string>
#include <vector>

// Runs a program with its arguments (no shell in between) and collects its standard output.
class ChildProcess {
public:
    struct Result {
        std::string Output;
        int ExitCode { -1 };
    };

    // argv[0] is the program's path. Throws std::runtime_error when it cannot be started.
    static Result Run(const std::vector<std::string>& argv);
};
