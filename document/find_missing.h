// Looking for missing pictures' files by their names near the album.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Told of each folder searched (how many so far, of at most kSearchFolders
// + 1); false stops the search.
using SearchProgress = std::function<bool(int nFoldersSearched)>;

// For each name, the file named like it (its last part) in folder and the
// folders below it (at most kSearchDepth levels and kSearchFolders folders),
// then in the folder above: first with the exact name, then with any case.
// Every folder is read once for all the names. Empty for a name not found
// (in the folders searched before progress stopped the search).
std::vector<std::string> FindPicturesNear(const std::string& folder,
                                          const std::vector<std::string>& names,
                                          const SearchProgress& progress = {});
// The same in folder alone.
std::string FindPictureIn(const std::string& folder, const std::string& name);

constexpr int kSearchDepth = 4;
constexpr int kSearchFolders = 2000;
