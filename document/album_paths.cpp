/*
 * Converts picture paths between native form and the backslash form album files store, makes them
 * relative to the album's folder or resolves them against it, and inspects files through POSIX
 * stat and access. Separator conversion swaps characters and changes nothing where the native
 * separator is already a backslash. StampOf gives the modification time in nanoseconds and the
 * size, or the default stamp, size -1, when stat fails.
 */
#include "document/album_paths.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr char kNativeSeparator = static_cast<char>(fs::path::preferred_separator);
}

std::string ToFilePath(const std::string& nativePath) {
    std::string out = nativePath;
    if (kNativeSeparator != '\\') {
        for (char& c : out)
            if (c == kNativeSeparator)
                c = '\\';
    }
    return out;
}

std::string FromFilePath(const std::string& filePath) {
    std::string out = filePath;
    if (kNativeSeparator != '\\') {
        for (char& c : out)
            if (c == '\\')
                c = kNativeSeparator;
    }
    return out;
}

std::string RelativePicturePath(const std::string& albumPath, const std::string& picturePath) {
    // common is counted in characters, not folders; k then backs up to just after the last
    // backslash within it.
    std::size_t common = 0;
    while (common < albumPath.size() && common < picturePath.size() &&
           albumPath[common] == picturePath[common])
        ++common;
    std::size_t k = 0;
    for (std::size_t i = 0; i < common; ++i)
        if (albumPath[i] == '\\')
            k = i + 1;
    std::string rel;
    for (std::size_t i = k; i < albumPath.size(); ++i)
        if (albumPath[i] == '\\')
            rel += "..\\";
    // Example: album "C:\a\b\x.alb", picture "C:\a\c\p.jpg": common is 5, k is 5, one backslash in
    // "b\x.alb" gives "..\c\p.jpg".
    rel += picturePath.substr(k);
    return rel;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(path), ec);
    // On failure the path comes back unchanged.
    if (ec)
        return path;
    return abs.lexically_normal().string();
}

std::string ResolveAgainstAlbum(const std::string& albumPath, const std::string& nativePath) {
    fs::path p(nativePath);
    // lexically_normal drops "." and "name\.." parts by text alone, without touching the disk.
    if (p.is_absolute())
        return p.lexically_normal().string();
    fs::path folder = fs::path(AbsolutePath(albumPath)).parent_path();
    return (folder / p).lexically_normal().string();
}

bool IsReadableRegularFile(const std::string& path) {
    if (path.empty())
        return false;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return access(path.c_str(), R_OK) == 0;
}

bool FitsAlbumLine(const std::string& path) {
    return !path.empty() && path.find_first_of("\r\n") == std::string::npos;
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {};
    // st_mtim holds seconds and nanoseconds, combined here into one count of nanoseconds.
    return {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_size)};
}
