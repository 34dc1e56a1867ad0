// libFuzzer target: every picture reader, chosen by content, at half and full size.
#include "fuzz/fuzz_checks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// The reader takes a path: one scratch file per fuzzing process, removed at exit.
const std::string& ScratchPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/zelbrin_fuzz_picture_" +
                        std::to_string(getpid()) + ".pic";
        return p;
    }();
    return path;
}

void RemoveScratch() {
    std::remove(ScratchPath().c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string failure;
    if (!CheckPictureInput(data, size, ScratchPath(), failure)) {
        std::fprintf(stderr, "picture: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
