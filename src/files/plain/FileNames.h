// Taking file paths apart and giving file names the right extension. Paths use '/'; the last
// '/' and the last '.' are the rightmost ones in the whole text, wherever they stand.
#pragma once

#include <string>

namespace vx {

inline constexpr const char* kUntitledFileName = "(Untitled)";
inline constexpr const char* kAnalysisExtension = "qvz";    // analysis files
inline constexpr const char* kOldAnalysisExtension = "dat"; // analysis files of early versions

// The text after the last '.', trimmed, when it has exactly three characters; otherwise empty
// (also for an empty path or one without a '.'). "/data/pump.qvz" gives "qvz";
// "/data/pump.html" and "/data.old/pump" give "".
std::string GetFileExtension(const std::string& path);

// The part after the last '/', when the path is not empty, is not "(Untitled)" and holds a
// '/'; otherwise empty.
std::string GetFileTitle(const std::string& path);

// The part before the last '/'; "/" for a file in the root folder; empty for an empty path;
// the whole path when it holds no '/'.
std::string GetFileDirectory(const std::string& path);

// Gives path the extension (compared in any case): a title without '.' gets "." + extension
// appended, a title with another extension has it replaced. title and directory receive the
// new path's file title and folder. Path and extension are trimmed first; when either is
// empty nothing changes and title and directory are left as they were.
void AddDefaultExtension(std::string& path, std::string& title, std::string& directory,
                         std::string& extension);

// Trims path, gives it the extension (appended, or replacing everything from its last '.');
// false, with nothing appended, for an empty path or a lone "/".
bool NormalizeDirectory(std::string& path, const std::string& extension);

// Gives path the analysis extension: ".dat" (any case) becomes ".qvz", ".qvz" (any case) is
// kept, anything else gets ".qvz" appended ("pump.txt" becomes "pump.txt.qvz").
void EnsureAnalysisExtension(std::string& path);

// path with its three-character extension replaced by extension (trimmed in place); a path
// whose last '.' is not followed by exactly three characters loses everything from that '.'
// and gets no extension. Empty for an empty path.
std::string ChangeExtension(const std::string& path, std::string& extension);

} // namespace vx
