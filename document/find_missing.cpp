/*
 * Finds the files of missing pictures by name. FindPicturesNear walks folders breadth first from
 * the given folder, adds each one to a single FileIndex, and only then looks every name up in it;
 * FindPictureIn reads one folder only. The index keeps the first file met for each name, so a
 * nearer folder wins over a deeper one or the folder above.
 */
#include "document/find_missing.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    // Each char goes through unsigned char because tolower on a negative value is undefined.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string LastPart(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    // Both separators count, so C:\pics\a.jpg and pics/a.jpg both give a.jpg. A trailing separator
    // gives an empty part, which Find matches to nothing.
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The files of the folders searched, in the order they are met: each name
// and its lower-case form lead to the first file of that name.
class FileIndex {
public:
    void Add(const fs::path& dir) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            const std::string file = it->path().filename().string();
            // An error ends the listing quietly, and emplace keeps an earlier path for the same
            // name in place.
            m_exact.emplace(file, it->path().string());
            m_anyCase.emplace(Lower(file), it->path().string());
        }
    }
    std::string Find(const std::string& name) const {
        const std::string file = LastPart(name);
        if (file.empty())
            return {};
        if (const auto it = m_exact.find(file); it != m_exact.end())
            return it->second;
        const auto it = m_anyCase.find(Lower(file));
        return it == m_anyCase.end() ? std::string() : it->second;
    }

private:
    std::unordered_map<std::string, std::string> m_exact, m_anyCase;
};

} // namespace

std::vector<std::string> FindPicturesNear(const std::string& folderName,
                                          const std::vector<std::string>& names,
                                          const SearchProgress& progress) {
    // Breadth first: folder, those below it within the limits, then the
    // folder above.
    const fs::path folder = folderName.empty() ? fs::path(".") : fs::path(folderName);
    FileIndex index;
    std::deque<std::pair<fs::path, int>> queue{{folder, 0}};
    std::error_code ec;
    int searched = 0;
    bool stopped = false;
    while (!queue.empty() && searched < kSearchFolders && !stopped) {
        auto [dir, depth] = queue.front();
        queue.pop_front();
        index.Add(dir);
        // The count passed to progress includes this folder, and a false answer ends the walk
        // after it.
        stopped = progress && !progress(++searched);
        if (depth >= kSearchDepth)
            continue;
        // Links to folders are not followed, so a link loop cannot queue the same folders again.
        for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                queue.emplace_back(it->path(), depth + 1);
    }
    // The folder above is read even after the folder limit is reached, but not after a stop. A
    // one-part relative path such as "." has no parent, so no folder above is read.
    if (!stopped && folder.has_parent_path() && folder.parent_path() != folder) {
        index.Add(folder.parent_path());
        stopped = progress && !progress(++searched);
    }
    std::vector<std::string> found;
    for (const std::string& name : names)
        found.push_back(index.Find(name));
    return found;
}

std::string FindPictureIn(const std::string& folder, const std::string& name) {
    FileIndex index;
    index.Add(fs::path(folder));
    return index.Find(name);
}
