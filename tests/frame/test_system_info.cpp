// System and memory information read from the kernel's reports, and the about box's texts
// made from them. The reports are fake /proc folders written by the tests.
#include "frame/core/AboutFacts.h"
#include "frame/core/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx {
namespace {

// A temporary folder laid out like /proc. The classes under test take its root as a parameter, and
// the folder is removed with the object, so it must outlive the reads made from it.
class FakeProc {
public:
    FakeProc() { QDir().mkpath(dir_.path() + QStringLiteral("/self")); }
    QString root() const { return dir_.path(); }
    void write(const QString& name, const QByteArray& text) {
        const QString path = dir_.path() + QLatin1Char('/') + name;
        // Creates the parent folders first, since names such as "sys/kernel/osrelease" are nested
        // and opening a file for writing does not create them.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // In a helper, ASSERT leaves only this function, not the calling test. It also requires
        // the function to return void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private:
    QTemporaryDir dir_;
};

// The half is added before a rounding that itself goes to the nearest whole number, so exact
// multiples of 1000 are the ties. 1001 gives 1.501 and 1999 gives 2.499, and both become 2.
TEST(AboutFacts, KilobytesRoundHalfToEvenAfterAddingAHalf) {
    // Expected values by hand: count / 1000 + 0.5, ties to even.
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0 KB"},    // 0.5 -> 0 (even)
        {1000, "2 KB"}, // 1.5 -> 2: an odd quotient goes up
        {2000, "2 KB"}, // 2.5 -> 2: an even quotient stays
        {1001, "2 KB"}, // otherwise rounded up
        {1999, "2 KB"},
        {2147483648.0, "2147484 KB"}, // 2 GB and more stays positive
        {25274560512.0, "25274561 KB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KilobytesText(c.bytes), c.text) << c.bytes;
    }
}

// Here a half goes up, unlike the kilobyte text. A total of zero or less gives an empty text.
TEST(AboutFacts, AvailableShareAsWholePercent) {
    EXPECT_EQ(AvailablePercentText(1, 4), "25%");
    EXPECT_EQ(AvailablePercentText(1, 8), "13%"); // 12.5 rounds up
    EXPECT_EQ(AvailablePercentText(4, 4), "100%");
    EXPECT_EQ(AvailablePercentText(5, 0), ""); // no division by a zero total
    EXPECT_EQ(AvailablePercentText(5, -1), "");
}

TEST(MemoryStatus, FiguresFromTheKernelReports) {
    FakeProc proc;
    proc.write(QStringLiteral("meminfo"), "MemTotal:        8000000 kB\n"
                                          "MemFree:          100000 kB\n"
                                          "MemAvailable:    2000000 kB\n"
                                          "CommitLimit:     9000000 kB\n"
                                          "Committed_AS:    3000000 kB\n");
    // Highest mapping ends just below 2 GiB; the kernel page above it does not count.
    proc.write(QStringLiteral("self/maps"),
               "00400000-00452000 r-xp 00000000 08:02 173521 /usr/bin/prog\n"
               "7ffd0000-7fff0000 rw-p 00000000 00:00 0 [stack]\n"
               "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0 [vsyscall]\n");
    proc.write(QStringLiteral("self/status"), "Name:\tprog\nVmSize:\t 1572864 kB\n");
    MemoryStatus m(proc.root());
    // The reports count in units of 1024 bytes, and the class answers in bytes.
    EXPECT_DOUBLE_EQ(m.TotalPhysical(), 8000000.0 * 1024);
    EXPECT_DOUBLE_EQ(m.AvailablePhysical(), 2000000.0 * 1024);
    // The share in use: (8000000 - 2000000) / 8000000. It rests on MemAvailable; MemFree's 100000
    // would give about 99.
    EXPECT_EQ(m.MemoryLoad(), 75);
    EXPECT_DOUBLE_EQ(m.TotalPageFile(), 9000000.0 * 1024);
    // The commit limit less what is already committed: 9000000 - 3000000 kB.
    EXPECT_DOUBLE_EQ(m.AvailablePageFile(), 6000000.0 * 1024);
    // The stack mapping ends at 7fff0000, which is 65536 bytes short of 2 GiB, yet the total is
    // the full 2 GiB.
    EXPECT_DOUBLE_EQ(m.TotalVirtual(), 2147483648.0);                    // 2 GiB address space
    // VmSize of 1572864 kB is 1610612736 bytes, which leaves 536870912 bytes, or half a GiB.
    EXPECT_DOUBLE_EQ(m.AvailableVirtual(), 2147483648.0 - 1610612736.0); // less 1.5 GiB mapped
    try {
        m.AvailableExtendedVirtual();
        // Reached only if the call returns normally. Without it, a missing exception would let the
        // test pass.
        ADD_FAILURE() << "no error raised";
    } catch (const SystemInfoError& e) {
        EXPECT_EQ(e.number(), 0x800413FA);
        EXPECT_EQ(e.source(), "MemoryStatus");
        EXPECT_STREQ(e.what(), "Invalid for this operating system.");
    }
}

TEST(MemoryStatus, OlderKernelsAndMissingReports) {
    FakeProc proc;
    proc.write(QStringLiteral("meminfo"), "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\n"
                                          "Cached: 100 kB\n");
    // This meminfo has no MemAvailable line, so the figure is put together from the other lines:
    // 100 + 50 + 100 kB.
    MemoryStatus m(proc.root());
    EXPECT_DOUBLE_EQ(m.AvailablePhysical(), 250.0 * 1024); // free + buffers + cache
    EXPECT_DOUBLE_EQ(m.TotalVirtual(), 0);                 // no address map

    // A root that does not exist gives zeros instead of an error, and the load is 0 even though
    // the total it would be divided by is zero.
    MemoryStatus none(proc.root() + QStringLiteral("/missing"));
    EXPECT_EQ(none.TotalPhysical(), 0);
    EXPECT_EQ(none.MemoryLoad(), 0);
}

TEST(SystemInfo, VersionAndProcessorFromTheKernel) {
    FakeProc proc;
    proc.write(QStringLiteral("sys/kernel/osrelease"), "6.1.0-18-amd64\n");
    // Two processors with different names show that the first one's entry is used. The run of
    // blanks inside its name is there to be squeezed to one.
    proc.write(QStringLiteral("cpuinfo"), "processor\t: 0\nvendor_id\t: GenuineIntel\n"
                                          "cpu family\t: 6\nmodel\t\t: 167\n"
                                          "model name\t: Intel(R) Xeon(R)   Processor\n"
                                          "stepping\t: 1\n\n"
                                          "processor\t: 1\nmodel name\t: Other\n");
    SystemInfo s(proc.root());
    EXPECT_EQ(s.OSMajorVersion(), 6);
    EXPECT_EQ(s.OSMinorVersion(), 1);
    EXPECT_EQ(s.OSBuild(), 0);
    EXPECT_EQ(s.OSExtraInfo(), "6.1.0-18-amd64");
    EXPECT_NE(s.OSVersion().find("Linux 6.1.0-18-amd64"), std::string::npos);
    EXPECT_EQ(s.ProcessorDescription(), "Intel(R) Xeon(R) Processor");
    EXPECT_EQ(s.ProcessorLevel(), 6);
    // Model and stepping packed into one number, with the model in the higher part: 167 * 256 + 1
    // = 42753.
    EXPECT_EQ(s.ProcessorRevision(), 167 * 256 + 1);
    EXPECT_FALSE(s.IsWin95() || s.IsWin98() || s.IsWinNT() || s.IsWin2000());
    EXPECT_EQ(s.WINVER() + s.WIN32_WINDOWS() + s.WIN32_WINNT(), 0);
}

TEST(SystemInfo, NamesWorkAndWhatHasNoMeaningHereRaises) {
    FakeProc proc;
    proc.write(QStringLiteral("cpuinfo"), "processor\t: 0\n"); // no family, model or name
    SystemInfo s(proc.root());
    EXPECT_FALSE(s.UserName(0).empty());
    EXPECT_FALSE(s.ComputerName(0).empty());
    EXPECT_FALSE(s.ProcessorDescription().empty()); // the architecture's name at least
    EXPECT_GT(s.PageSize(), 0);
    EXPECT_GT(s.NumberOfProcessors(), 0);

    // Wrapped as functions so that one loop can check them all for the same error. UserName and
    // ComputerName fail only for these arguments, as 0 worked above. ProcessorLevel fails because
    // this cpuinfo has no family line.
    const std::function<void()> invalid[] = {
        [&] { s.ProductType(); },        [&] { s.ServicePackMajorVersion(); },
        [&] { s.IsIMMEnabled(); },       [&] { s.UserName(2); },
        [&] { s.ComputerName(4); },      [&] { s.SetComputerName(0, "host"); },
        [&] { s.WindowsDirectory(); },   [&] { s.SetBeep(true); },
        [&] { s.ScreenSaverRunning(); }, [&] { s.ProcessorLevel(); },
    };
    for (size_t i = 0; i < std::size(invalid); ++i) {
        try {
            invalid[i]();
            // The index is streamed into each message, since the loop would otherwise not show
            // which call failed.
            ADD_FAILURE() << "case " << i << " raised nothing";
        } catch (const SystemInfoError& e) {
            EXPECT_EQ(e.number(), 0x800413FA) << i;
            EXPECT_EQ(e.source(), "SystemInfo") << i;
            EXPECT_STREQ(e.what(), "Invalid for this operating system.") << i;
        }
    }
}

// Follows the figures from fake reports through both information classes to the finished texts, so
// units and rounding are checked together.
TEST(AboutFacts, RowsFromTheInformationClasses) {
    FakeProc proc;
    proc.write(QStringLiteral("meminfo"), "MemTotal: 8000000 kB\nMemAvailable: 2000000 kB\n");
    proc.write(QStringLiteral("cpuinfo"), "model name\t: Test CPU\n");
    proc.write(QStringLiteral("self/maps"), "7ffd0000-7fff0000 rw-p 00000000 00:00 0 [stack]\n");
    proc.write(QStringLiteral("self/status"), "VmSize:\t 1572864 kB\n");
    const auto v = AboutSystemValues(SystemInfo(proc.root()), MemoryStatus(proc.root()), 1024, 768);
    EXPECT_EQ(v[1], "Test CPU");
    EXPECT_EQ(v[2], "8192000 KB"); // 8192000000 bytes, an exact multiple with an even quotient
    // 2000000 kB is 2048000000 bytes. Divided by 1000 that is an even 2048000, so the added half
    // is a tie that falls back to it.
    EXPECT_EQ(v[3], "2048000 KB");
    EXPECT_EQ(v[4], "25%"); // the available share, not the share in use
    EXPECT_EQ(v[5], "25%"); // 0.5 GiB of a 2 GiB address space unmapped
    EXPECT_EQ(v[6], "1024 X 768");
    // Only the joining word is checked, because the text around it depends on the machine running
    // the test.
    EXPECT_NE(v[7].find(" on "), std::string::npos);
}

} // namespace
} // namespace vx
