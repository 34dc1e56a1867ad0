// Every input that once crashed, hung or failed a check of a fuzz target
// (tests/data/fuzz/<target>/) goes through that target's check again.
#include "fuzz/fuzz_checks.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Check = std::function<bool(const std::uint8_t*, std::size_t, std::string&)>;

// Runs the check on each file of the target's data folder and names the file and the check's
// message on failure. A missing folder stops the test and an empty one fails it, so a wrong data
// path cannot pass with nothing checked.
void RunFolder(const std::string& target, const Check& check) {
    const std::filesystem::path folder = std::filesystem::path(ZELBRIN_FUZZ_DATA) / target;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = ReadFileBytes(entry.path().string());
        std::string failure;
        EXPECT_TRUE(
            check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), failure))
            << entry.path().filename() << ": " << failure;
        ++count;
    }
    EXPECT_GT(count, 0) << "no inputs in " << folder;
}

TEST(FuzzRegression, AlbumInputs) {
    RunFolder("album", CheckAlbumInput);
}

TEST(FuzzRegression, TemplateInputs) {
    RunFolder("template", CheckTemplateInput);
}

TEST(FuzzRegression, JpegInputs) {
    TempDir dir;
    // The JPEG check also needs a file path, so the lambda binds one inside a folder that lives
    // for the whole test; every input reuses that same path.
    RunFolder("jpeg", [&](const std::uint8_t* data, std::size_t size, std::string& failure) {
        return CheckJpegInput(data, size, dir.File("input.jpg"), failure);
    });
}

TEST(FuzzRegression, PictureInputs) {
    TempDir dir;
    // Same binding as the JPEG case, with a path that has no extension.
    RunFolder("picture", [&](const std::uint8_t* data, std::size_t size, std::string& failure) {
        return CheckPictureInput(data, size, dir.File("input"), failure);
    });
}

} // namespace
