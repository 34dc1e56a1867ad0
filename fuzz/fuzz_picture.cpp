// libFuzzer target: every picture reader, chosen by content, at half and full size.
#include "fuzz/fuzz_checks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string failure;
    if (!CheckPictureInput(data, size, FuzzScratchPath("picture"), failure)) {
        std::fprintf(stderr, "picture: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
