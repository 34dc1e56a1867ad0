// What the benchmarks share.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// This process's peak resident memory in KiB; -1 when unknown.
inline long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}
