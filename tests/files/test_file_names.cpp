// File names taken apart and given extensions (paths with '/').
#include "files/plain/FileNames.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(FileNames, ExtensionTitleAndDirectory) {
    struct Case {
        const char* path;
        const char* extension;
        const char* title;
        const char* directory;
    };
    // The rows pin the edges: "html" has four letters and counts as no extension, and a dot in a
    // directory name starts none. Without a slash the title is empty and the directory is the
    // whole path. A trailing blank is dropped from the extension but stays in the title.
    const Case cases[] = {
        {"/data/pump.qvz", "qvz", "pump.qvz", "/data"},
        {"/data/pump.html", "", "pump.html", "/data"},
        {"/data.old/pump", "", "pump", "/data.old"},
        {"/pump.qvz", "qvz", "pump.qvz", "/"},
        {"pump.qvz", "qvz", "", "pump.qvz"},
        {"(Untitled)", "", "", "(Untitled)"},
        {"", "", "", ""},
        {"/data/pump.dat ", "dat", "pump.dat ", "/data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetFileTitle(c.path), c.title) << c.path;
        EXPECT_EQ(GetFileDirectory(c.path), c.directory) << c.path;
    }
}

// The ending is compared without regard to case: .DAT or .dat is replaced, .QVZ stays as written,
// and .txt is kept with .qvz added after it.
TEST(FileNames, AnalysisExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/pump.DAT", "/data/pump.qvz"}, {"/data/pump.QVZ", "/data/pump.QVZ"},
        {"/data/pump", "/data/pump.qvz"},     {"/data/pump.txt", "/data/pump.txt.qvz"},
        {"/data/pump.dat", "/data/pump.qvz"},
    };
    for (const auto& [path, expected] : cases) {
        std::string p = path;
        EnsureAnalysisExtension(p);
        EXPECT_EQ(p, expected) << path;
    }
}

TEST(FileNames, ChangeExtension) {
    // The blanks show that the extension argument is trimmed in place, so the later calls here use
    // "rtf".
    std::string rtf = " rtf ";
    EXPECT_EQ(ChangeExtension("/data/pump.qvz", rtf), "/data/pump.rtf");
    EXPECT_EQ(rtf, "rtf");
    // A path without a three-letter extension gains none: ".html" is cut off and nothing takes its
    // place.
    EXPECT_EQ(ChangeExtension("/data/pump.html", rtf), "/data/pump");
    EXPECT_EQ(ChangeExtension("/data/pump", rtf), "/data/pump");
    EXPECT_EQ(ChangeExtension("", rtf), "");
}

TEST(FileNames, AddDefaultExtension) {
    std::string path = "/data/units";
    // The "x" values show that title and directory are overwritten from the completed path.
    std::string title = "x";
    std::string directory = "x";
    std::string extension = "mdb";
    AddDefaultExtension(path, title, directory, extension);
    EXPECT_EQ(path, "/data/units.mdb");
    EXPECT_EQ(title, "units.mdb");
    EXPECT_EQ(directory, "/data");

    path = "/data/units.MDB";
    AddDefaultExtension(path, title, directory, extension);
    EXPECT_EQ(path, "/data/units.MDB");
    EXPECT_EQ(title, "units.MDB");

    // Here another extension is replaced, where EnsureAnalysisExtension would append to it.
    path = "/data/units.txt";
    AddDefaultExtension(path, title, directory, extension);
    EXPECT_EQ(path, "/data/units.mdb");
    EXPECT_EQ(title, "units.mdb");

    // An empty path leaves the caller's title alone.
    path = "";
    title = "kept";
    AddDefaultExtension(path, title, directory, extension);
    EXPECT_EQ(title, "kept");
}

TEST(FileNames, NormalizeDirectory) {
    std::string path = " /data/units ";
    EXPECT_TRUE(NormalizeDirectory(path, "mdb"));
    EXPECT_EQ(path, "/data/units.mdb");
    path = "/data/units.old";
    EXPECT_TRUE(NormalizeDirectory(path, "mdb"));
    EXPECT_EQ(path, "/data/units.mdb");
    // The root names no file, so the result is false and the path is emptied.
    path = "/";
    EXPECT_FALSE(NormalizeDirectory(path, "mdb"));
    EXPECT_EQ(path, "");
    path = "  ";
    EXPECT_FALSE(NormalizeDirectory(path, "mdb"));
}

} // namespace
} // namespace vx
