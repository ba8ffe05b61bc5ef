/*
 * Answers questions about memory, processor, user, folders and network from the /proc reports, Qt
 * and POSIX calls. MemoryStatus and SystemInfo share the parsing helpers at the top and read /proc
 * below the root they were given. MemoryStatus reads its reports anew on each call, whereas
 * SystemInfo takes the kernel release and processor description once, in its constructor. A
 * question with no answer on this system ends in raiseInvalid, which throws SystemInfoError, so
 * callers must be ready to catch it. SysInfo and MemStatus give the shared instances.
 */
#include "frame/core/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <map>

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

namespace vx {

namespace {

// Being marked noreturn, it lets the queries below that return a value end in this call without a
// return statement.
[[noreturn]] void raiseInvalid(const char* source) {
    throw SystemInfoError(kInvalidForThisSystem, source, kInvalidForThisSystemText);
}

QString readText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads like an empty one; callers notice it by the missing keys
    // or the number that does not parse.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// "Key:   value" lines of a /proc report; a value "24682188 kB" keeps only its number.
std::map<QString, QString> readReport(const QString& path) {
    std::map<QString, QString> out;
    const QStringList lines = readText(path).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            // Blank lines before the first entry are skipped; only one after an entry ends the
            // block.
            if (!out.empty() && line.trimmed().isEmpty()) {
                break; // the end of the first block (cpuinfo lists every processor)
            }
            continue;
        }
        const QString key = line.left(colon).trimmed();
        // The first value of a repeated key wins. The unit is still part of the text stored here;
        // kilobytes cuts it off.
        if (out.find(key) == out.end()) {
            out[key] = line.mid(colon + 1).trimmed();
        }
    }
    return out;
}

// A figure of a report in bytes (the reports give kB); -1 when it is missing.
double kilobytes(const std::map<QString, QString>& report, const char* key) {
    auto it = report.find(QLatin1String(key));
    if (it == report.end()) {
        return -1;
    }
    bool ok = false;
    // "16384 kB" is cut at the blank to "16384" and gives 16777216 bytes. Text that is not a
    // number gives -1 like a missing key, so a real 0 stays distinct.
    const qulonglong kb = it->second.section(QLatin1Char(' '), 0, 0).toULongLong(&ok);
    return ok ? double(kb) * 1024.0 : -1;
}

int integerField(const std::map<QString, QString>& report, const char* key) {
    auto it = report.find(QLatin1String(key));
    if (it == report.end()) {
        return -1;
    }
    // The whole value must be a number: "142" gives 142, while a value with any other text in it
    // gives -1, the same as a missing key.
    bool ok = false;
    const int v = it->second.toInt(&ok);
    return ok ? v : -1;
}

// The top of the process's user address space: the end of its highest mapping (the stack
// sits just below the top) rounded up to a power of two; 0 when the map cannot be read.
std::uint64_t addressSpaceTop(const QString& procRoot) {
    std::uint64_t highest = 0;
    const QStringList lines = readText(procRoot + QStringLiteral("/self/maps")).split('\n');
    for (const QString& line : lines) {
        // Its address lies near the very top of the 64-bit range, so counting it would make it the
        // highest mapping and push the result up to 2^63.
        if (line.isEmpty() || line.contains(QStringLiteral("[vsyscall]"))) {
            continue; // the kernel's own page above the user space
        }
        const QString range = line.section(QLatin1Char(' '), 0, 0);
        bool ok = false;
        // A line begins with "start-end" in hexadecimal without a prefix, hence base 16; a line
        // without the dash leaves ok false and is passed over.
        const std::uint64_t end = range.section(QLatin1Char('-'), 1, 1).toULongLong(&ok, 16);
        if (ok && end > highest) {
            highest = end;
        }
    }
    if (highest == 0) {
        return 0;
    }
    std::uint64_t top = 1;
    // A highest end of 0x7ffe5a3c1000 gives 0x800000000000, which is 2^47. The second condition
    // stops at the top bit: one more shift would make top 0, and the loop would never end.
    while (top < highest && top < (std::uint64_t(1) << 63)) {
        top <<= 1;
    }
    return top;
}

// Turns Qt's architecture name into the number that ProcessorType switches on. The mips and power
// names are matched by prefix to take in their 64-bit forms, but arm is compared whole, since a
// prefix test would claim arm64 as well. An unknown name gives -1, for which ProcessorType throws.
int architectureNumber(const QString& arch) {
    if (arch == QLatin1String("i386")) {
        return 0;
    }
    if (arch.startsWith(QLatin1String("mips"))) {
        return 1;
    }
    if (arch == QLatin1String("alpha")) {
        return 2;
    }
    if (arch.startsWith(QLatin1String("power"))) {
        return 3;
    }
    if (arch == QLatin1String("arm")) {
        return 5;
    }
    if (arch == QLatin1String("ia64")) {
        return 6;
    }
    if (arch == QLatin1String("x86_64")) {
        return 9;
    }
    if (arch == QLatin1String("arm64")) {
        return 12;
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------- MemoryStatus

MemoryStatus::MemoryStatus(QString procRoot) : procRoot_(std::move(procRoot)) {}

namespace {
// One reading of /proc/meminfo, in bytes. Taking the figures from a single reading keeps a
// difference or percentage from mixing two moments.
struct MemoryFigures {
    double total = 0;
    double available = 0;
    double commitLimit = 0;
    double committed = 0;
};

MemoryFigures readMemory(const QString& procRoot) {
    const auto report = readReport(procRoot + QStringLiteral("/meminfo"));
    MemoryFigures m;
    m.total = std::max(0.0, kilobytes(report, "MemTotal"));
    // Not raised to 0 like the other figures, because the -1 of a missing key is what selects the
    // estimate below.
    m.available = kilobytes(report, "MemAvailable");
    if (m.available < 0) { // kernels before 3.14 report no estimate of their own
        m.available = std::max(0.0, kilobytes(report, "MemFree")) +
                      std::max(0.0, kilobytes(report, "Buffers")) +
                      std::max(0.0, kilobytes(report, "Cached"));
    }
    m.commitLimit = std::max(0.0, kilobytes(report, "CommitLimit"));
    m.committed = std::max(0.0, kilobytes(report, "Committed_AS"));
    return m;
}
} // namespace

int MemoryStatus::MemoryLoad() const {
    const MemoryFigures m = readMemory(procRoot_);
    // A report that cannot be read has a total of 0; leaving here avoids dividing by it.
    if (m.total <= 0) {
        return 0;
    }
    // The share of memory not available, in percent: 16 GB in total with 4 GB available gives 75.
    const double load = (m.total - m.available) / m.total * 100.0;
    return int(std::lround(std::clamp(load, 0.0, 100.0)));
}

double MemoryStatus::TotalPhysical() const {
    return readMemory(procRoot_).total;
}

double MemoryStatus::AvailablePhysical() const {
    return readMemory(procRoot_).available;
}

// The kernel's commit limit serves as the page file size, and AvailablePageFile is what remains of
// it.
double MemoryStatus::TotalPageFile() const {
    return readMemory(procRoot_).commitLimit;
}

double MemoryStatus::AvailablePageFile() const {
    const MemoryFigures m = readMemory(procRoot_);
    // With overcommit the kernel may have promised more than the limit, and the difference would
    // then be negative.
    return std::max(0.0, m.commitLimit - m.committed);
}

double MemoryStatus::TotalVirtual() const {
    // The top is 0 or a power of two, so the conversion to double is exact.
    return double(addressSpaceTop(procRoot_));
}

double MemoryStatus::AvailableVirtual() const {
    const double total = TotalVirtual();
    // VmSize is the address space this process has mapped. When it is missing, nothing counts as
    // used and the whole space is reported.
    const double used =
        std::max(0.0, kilobytes(readReport(procRoot_ + QStringLiteral("/self/status")), "VmSize"));
    return std::max(0.0, total - used);
}

double MemoryStatus::AvailableExtendedVirtual() const {
    raiseInvalid("MemoryStatus");
}

// ---------------------------------------------------------------------------- SystemInfo

SystemInfo::SystemInfo(QString procRoot) : procRoot_(std::move(procRoot)) {
    QString release = readText(procRoot_ + QStringLiteral("/sys/kernel/osrelease")).trimmed();
    if (release.isEmpty()) {
        release = QSysInfo::kernelVersion();
    }
    release_ = release.toStdString();
    // Takes up to three leading numbers and ignores the rest: "6.8.0-45-generic" gives 6, 8 and 0.
    // A part that is absent is captured as empty text and becomes 0; a release that does not start
    // with a digit leaves the members as they were initialised.
    const auto match =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?")).match(release);
    if (match.hasMatch()) {
        major_ = match.captured(1).toInt();
        minor_ = match.captured(2).toInt();
        build_ = match.captured(3).toInt();
    }

    const QString arch = QSysInfo::currentCpuArchitecture();
    architecture_ = architectureNumber(arch);
    // The reading stops at the first blank line, so these figures describe the first processor
    // listed. Fields its report lacks become -1, and ProcessorLevel and ProcessorRevision throw on
    // that.
    const auto cpu = readReport(procRoot_ + QStringLiteral("/cpuinfo"));
    family_ = integerField(cpu, "cpu family");
    model_ = integerField(cpu, "model");
    stepping_ = integerField(cpu, "stepping");
    // The key that names the processor differs between architectures, so they are tried in this
    // order and the first with text wins. The bare architecture name is the last resort.
    for (const char* key : {"model name", "Processor", "cpu model", "cpu"}) {
        auto it = cpu.find(QLatin1String(key));
        if (it != cpu.end() && !it->second.isEmpty()) {
            description_ = it->second.simplified().toStdString();
            break;
        }
    }
    if (description_.empty()) {
        description_ = arch.toStdString();
    }
}

std::string SystemInfo::OSVersion() const {
    const QString pretty = QSysInfo::prettyProductName();
    const QString kernel = QStringLiteral("Linux ") + QString::fromStdString(release_);
    // A product name that already begins with "Linux" is dropped, so that the word does not appear
    // twice. Otherwise the kernel follows it after a comma, as in "Name 12, Linux 6.8.0".
    if (pretty.isEmpty() || pretty.startsWith(QLatin1String("Linux"))) {
        return kernel.toStdString();
    }
    return (pretty + QStringLiteral(", ") + kernel).toStdString();
}

// This query and the three after it have no counterpart here and throw on every call, whatever the
// argument.
std::string SystemInfo::ProductType() const {
    raiseInvalid("SystemInfo");
}
int SystemInfo::ServicePackMajorVersion() const {
    raiseInvalid("SystemInfo");
}
int SystemInfo::ServicePackMinorVersion() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::IsSuiteInstalled(int) const {
    raiseInvalid("SystemInfo");
}

int SystemInfo::ProcessorLevel() const {
    if (family_ < 0) {
        raiseInvalid("SystemInfo");
    }
    return family_;
}

int SystemInfo::ProcessorRevision() const {
    if (model_ < 0 || stepping_ < 0) {
        raiseInvalid("SystemInfo");
    }
    // The model goes above the low byte and the stepping into it: model 142 with stepping 10 gives
    // 142 * 256 + 10 = 36362.
    return model_ * 256 + stepping_;
}

int SystemInfo::ProcessorType() const {
    switch (architecture_) {
    case 0:
        // A 32-bit processor of any other family is reported as 586, including one whose family
        // could not be read.
        return family_ == 3 ? 386 : family_ == 4 ? 486 : 586;
    case 6:
        return 2200;
    case 9:
        return 8664;
    default:
        raiseInvalid("SystemInfo");
    }
}

int SystemInfo::NumberOfProcessors() const {
    // Counts the processors online in the system, even those this process may not run on;
    // ActiveProcessorMask leaves the latter out.
    return int(sysconf(_SC_NPROCESSORS_ONLN));
}

int SystemInfo::PageSize() const {
    return int(sysconf(_SC_PAGESIZE));
}

std::uint64_t SystemInfo::ActiveProcessorMask() const {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process id 0 means the calling thread. On failure the mask is 0, which a successful call
    // does not give for a thread running on one of the first 64 processors.
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return 0;
    }
    std::uint64_t mask = 0;
    // One bit per processor: 0 and 2 allowed give 5. The result has room for processors 0 to 63
    // only, and the shifted 1 must be 64 bits wide to reach beyond bit 31.
    for (int i = 0; i < 64; ++i) {
        if (CPU_ISSET(i, &set)) {
            mask |= std::uint64_t(1) << i;
        }
    }
    return mask;
}

std::uint64_t SystemInfo::MinAppAddress() const {
    bool ok = false;
    const std::uint64_t v =
        readText(procRoot_ + QStringLiteral("/sys/vm/mmap_min_addr")).trimmed().toULongLong(&ok);
    // Throws instead of returning 0, because 0 is a valid setting for the lowest address.
    if (!ok) {
        raiseInvalid("SystemInfo");
    }
    return v;
}

std::uint64_t SystemInfo::MaxAppAddress() const {
    const std::uint64_t top = addressSpaceTop(procRoot_);
    if (top == 0) {
        raiseInvalid("SystemInfo");
    }
    // The last address below the top: 2^47 gives 0x7fffffffffff.
    return top - 1;
}

std::string SystemInfo::UserName(int nameFormat) const {
    if (nameFormat != 0) {
        raiseInvalid("SystemInfo");
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, and 16384 bytes are used then. The buffer
    // holds the texts that entry points to, so it must live until the name has been copied into
    // the returned string.
    std::string buffer(size > 0 ? size_t(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with found still null means that the effective user has no account entry, so
    // both are tested. The USER variable is then the fallback, and the result is empty if that is
    // unset.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name) {
        return found->pw_name;
    }
    return qEnvironmentVariable("USER").toStdString();
}

std::string SystemInfo::ComputerName(int nameType) const {
    if (nameType != 0) {
        raiseInvalid("SystemInfo");
    }
    return QSysInfo::machineHostName().toStdString();
}

void SystemInfo::SetComputerName(int, const std::string&) {
    raiseInvalid("SystemInfo");
}

std::string SystemInfo::TempPath() const {
    // Qt gives the folder without a closing slash; with one added, a file name can be appended
    // directly.
    return (QDir::tempPath() + QLatin1Char('/')).toStdString();
}

std::string SystemInfo::WindowsDirectory() const {
    raiseInvalid("SystemInfo");
}
std::string SystemInfo::SystemDirectory() const {
    raiseInvalid("SystemInfo");
}

std::string SystemInfo::SpecialFolderLocation(int folder) const {
    static const std::map<int, QStandardPaths::StandardLocation> folders = {
        {0x00, QStandardPaths::DesktopLocation},       {0x05, QStandardPaths::DocumentsLocation},
        {0x0D, QStandardPaths::MusicLocation},         {0x0E, QStandardPaths::MoviesLocation},
        {0x10, QStandardPaths::DesktopLocation},       {0x14, QStandardPaths::FontsLocation},
        {0x1A, QStandardPaths::GenericConfigLocation}, {0x1C, QStandardPaths::GenericDataLocation},
        {0x20, QStandardPaths::GenericCacheLocation},  {0x27, QStandardPaths::PicturesLocation},
        {0x28, QStandardPaths::HomeLocation},
    };
    auto it = folders.find(folder);
    // Unlike most unsupported queries here, an unlisted number gives an empty text and does not
    // throw. A returned folder need not exist, since Qt only names the location.
    if (it == folders.end()) {
        return {};
    }
    return QStandardPaths::writableLocation(it->second).toStdString();
}

bool SystemInfo::NetworkPresent() const {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        // One interface that is up, running and not the loopback is enough. This says nothing
        // about whether any host can be reached.
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack)) {
            return true;
        }
    }
    return false;
}

// From here to IsDBCS each query and setter throws on every call; the setters change nothing
// before they do.
int SystemInfo::BootMethod() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::MidEastEnabled() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::IsIMMEnabled() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::IsRemoteSession() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::Secure() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::ShowSounds() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::SlowMachine() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::Beep() const {
    raiseInvalid("SystemInfo");
}
void SystemInfo::SetBeep(bool) {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::ScreenSaverActive() const {
    raiseInvalid("SystemInfo");
}
void SystemInfo::SetScreenSaverActive(bool) {
    raiseInvalid("SystemInfo");
}
int SystemInfo::ScreenSaverTimeout() const {
    raiseInvalid("SystemInfo");
}
void SystemInfo::SetScreenSaverTimeout(int) {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::ScreenSaverRunning() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::WindowsExtension() const {
    raiseInvalid("SystemInfo");
}
bool SystemInfo::IsDBCS() const {
    raiseInvalid("SystemInfo");
}

SystemInfo& SysInfo() {
    // Built on the first call, so the release and processor data are read then and kept until the
    // program ends.
    static SystemInfo instance;
    return instance;
}

MemoryStatus& MemStatus() {
    // Keeps only the /proc root, so sharing it does not make the figures stale.
    static MemoryStatus instance;
    return instance;
}

} // namespace vx
