// libFuzzer target: the JPEG reader at half and at full size.
#include "fuzz/fuzz_checks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string failure;
    if (!CheckJpegInput(data, size, FuzzScratchPath("jpeg"), failure)) {
        std::fprintf(stderr, "jpeg: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
