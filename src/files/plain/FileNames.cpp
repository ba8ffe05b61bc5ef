/*
 * Splits paths into folder, title and extension by searching from the right, and changes
 * extensions either in place or in a returned copy. The functions work on the text alone, so a
 * path need not exist. The splitting functions feed AddDefaultExtension, which takes title and
 * folder from the path it is changing.
 */
#include "files/plain/FileNames.h"

#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"

#include <algorithm>
#include <cctype>

namespace vx {

std::string GetFileExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    // Blanks go before the length test, so they do not count towards the three characters.
    std::string extension = TrimBlanks(path.substr(dot + 1));
    return extension.size() == 3 ? extension : std::string();
}

std::string GetFileTitle(const std::string& path) {
    if (path.empty() || path == kUntitledFileName) {
        return {};
    }
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string GetFileDirectory(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return path;
    }
    // The slash of a root file is the folder itself; cutting before it would leave an empty text.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void AddDefaultExtension(std::string& path, std::string& title, std::string& directory,
                         std::string& extension) {
    path = TrimBlanks(path);
    extension = TrimBlanks(extension);
    if (path.empty() || extension.empty()) {
        return;
    }
    if (LowerCase(GetFileExtension(path)) != LowerCase(extension)) {
        title = GetFileTitle(path);
        const auto titleDot = title.rfind('.');
        if (titleDot != std::string::npos) {
            // The title is the tail of the path, so both lose the same number of characters: in
            // "/data/pump.txt" the title has 8 with its '.' at 4, so 4 go. Searching the title
            // leaves a '.' in a folder name alone.
            path.erase(path.size() - (title.size() - titleDot));
            title.erase(titleDot);
        }
        title += "." + extension;
        path += "." + extension;
    } else {
        title = GetFileTitle(path);
    }
    directory = GetFileDirectory(path);
}

bool NormalizeDirectory(std::string& path, const std::string& extension) {
    path = TrimBlanks(path);
    if (path == "/") {
        path.clear();
    }
    if (path.empty()) {
        return false;
    }
    const auto dot = path.rfind('.');
    if (dot != std::string::npos) {
        path.erase(dot);
    }
    path += "." + extension;
    return true;
}

void EnsureAnalysisExtension(std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        path += ".qvz";
        return;
    }
    const std::string extension = LowerCase(path.substr(dot + 1));
    if (extension == kOldAnalysisExtension) {
        path.replace(dot, std::string::npos, ".qvz");
    } else if (extension != kAnalysisExtension) {
        path += ".qvz";
    }
}

std::string ChangeExtension(const std::string& path, std::string& extension) {
    extension = TrimBlanks(extension);
    if (path.empty()) {
        return {};
    }
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        return TrimBlanks(path);
    }
    std::string base = TrimBlanks(path.substr(0, dot));
    // The length is taken before trimming: "/data/pump.qvz" has 14 characters with the '.' at 10,
    // and 14 - 10 - 1 = 3.
    if (path.size() - dot - 1 == 3) {
        base += "." + extension;
    }
    return base;
}

} // namespace vx
