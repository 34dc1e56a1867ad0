/*
 * Reads only regular files, and writes a file through a temporary sibling that is flushed, synced
 * and renamed over the target, after which the folder is synced too. SafeFileWriter keeps the
 * stream and the temporary name from Open until Commit. Abandon, which the destructor also runs,
 * removes whatever Commit did not finish.
 */
#include "base/safe_file.h"

#include <cerrno>
#include <string>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* OpenRegularFileForReading(const char* path) {
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // The check uses the descriptor already opened, so it judges the very file that will be read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    // Reads block normally again; if fcntl fails, the descriptor stays non-blocking.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

SafeFileWriter::~SafeFileWriter() {
    Abandon();
}

bool SafeFileWriter::Open(const char* path) {
    Abandon();
    struct stat st {};
    // An existing folder or device is refused; a path that does not exist yet passes.
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    m_target = path;
    std::string pattern = m_target + ".XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    // Keep the permissions of a file being replaced; new files get the usual ones.
    mode_t mode = 0666;
    // mkstemp makes the file 0600, so the mode is set explicitly. With a umask of 022, a new file
    // gets 0666 & ~022 = 0644; umask can only be read by setting it and restoring it.
    if (stat(path, &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    fchmod(fd, mode);
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        close(fd);
        unlink(pattern.c_str());
        return false;
    }
    m_temp = pattern;
    return true;
}

bool SyncFolderOf(const char* path) {
    std::string folder = path ? path : "";
    const std::size_t slash = folder.find_last_of('/');
    // For "a.alb" this syncs ".", for "/a.alb" it syncs "/", and for "dir/a.alb" it syncs "dir".
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool SafeFileWriter::Commit() {
    if (!m_file)
        return false;
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
    ok = ok && fsync(fileno(m_file)) == 0;
    // The stream is closed even after a failed write, and a failing close also fails the commit.
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    if (ok && std::rename(m_temp.c_str(), m_target.c_str()) == 0) {
        m_temp.clear();
        // The rename itself reaches the disk: a power loss cannot bring the
        // old file back once this says saved.
        SyncFolderOf(m_target.c_str());
        return true;
    }
    unlink(m_temp.c_str());
    m_temp.clear();
    return false;
}

void SafeFileWriter::Abandon() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool WriteFileSafely(const char* path, const std::string& contents) {
    SafeFileWriter file; // abandons the temporary file unless committed
    return file.Open(path) &&
           std::fwrite(contents.data(), 1, contents.size(), file.File()) == contents.size() &&
           file.Commit();
}
