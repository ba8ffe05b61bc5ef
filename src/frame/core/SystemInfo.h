// What the operating system reports about itself and about memory, as two small classes of
// properties: MemoryStatus (memory load, physical memory, commit limit, the process's address
// space) and SystemInfo (system version, processor, names, folders).
//
// On Linux the figures come from the kernel's reports under /proc (meminfo, cpuinfo,
// self/status, self/maps, sys/kernel/osrelease), from the C library (user name, page size,
// processors) and from QSysInfo (distribution name, host name). The classic property set is
// kept; a property that has no counterpart here, or a request this system does not support
// (changing system-wide settings, the extended name formats), raises SystemInfoError with
// "Invalid for this operating system." rather than a made-up value.
//
// MemoryStatus reads afresh on every property read. SystemInfo takes the version and
// processor data once, when it is created. Tests pass a folder laid out like /proc.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vx {

// An error raised by a property: its number, its source (the class name, or
// "SystemInfo.UserName" ...) and its description.
class SystemInfoError : public std::runtime_error {
public:
    SystemInfoError(long number, std::string source, const std::string& description)
        : std::runtime_error(description), number_(number), source_(std::move(source)) {}
    long number() const { return number_; }
    const std::string& source() const { return source_; }

private:
    long number_;
    std::string source_;
};

inline constexpr long kInvalidForThisSystem = 0x800413FA;
inline constexpr const char* kInvalidForThisSystemText = "Invalid for this operating system.";

class MemoryStatus {
public:
    explicit MemoryStatus(QString procRoot = QStringLiteral("/proc"));

    int MemoryLoad() const;                  // per cent of physical memory in use, 0 to 100
    double TotalPhysical() const;            // bytes
    double AvailablePhysical() const;        // bytes the system can hand out without swapping
    double TotalPageFile() const;            // commit limit, bytes
    double AvailablePageFile() const;        // commit limit less what is committed, bytes
    double TotalVirtual() const;             // the process's user address space, bytes
    double AvailableVirtual() const;         // the part of it not mapped, bytes
    double AvailableExtendedVirtual() const; // raises: no such figure here

private:
    QString procRoot_;
};

class SystemInfo {
public:
    explicit SystemInfo(QString procRoot = QStringLiteral("/proc"));

    // ---- system families of the classic set: this system belongs to none of them
    bool IsWin95() const { return false; }
    bool IsWin98() const { return false; }
    bool IsWinNT() const { return false; }
    bool IsWin2000() const { return false; }
    int WINVER() const { return 0; }
    int WIN32_IE() const { return 0; }
    int WIN32_WINDOWS() const { return 0; }
    int WIN32_WINNT() const { return 0; }

    // ---- version: the kernel release ("6.1.0-18-amd64" gives 6, 1 and 0) and the
    // distribution's name ("Debian GNU/Linux 12 (bookworm)")
    int OSMajorVersion() const { return major_; }
    int OSMinorVersion() const { return minor_; }
    int OSBuild() const { return build_; }
    std::string OSExtraInfo() const { return release_; } // the whole kernel release text
    // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64"
    std::string OSVersion() const;
    std::string ProductType() const;            // raises
    int ServicePackMajorVersion() const;        // raises
    int ServicePackMinorVersion() const;        // raises
    bool IsSuiteInstalled(int suiteMask) const; // raises

    // ---- processor. Architecture numbers are the classic ones: 0 x86, 1 MIPS, 2 Alpha,
    // 3 PowerPC, 5 ARM, 6 IA-64, 9 x86-64, 12 ARM64, -1 unknown.
    int ProcessorArchitecture() const { return architecture_; }
    int ProcessorLevel() const;    // x86 family; raises where the processor reports none
    int ProcessorRevision() const; // x86 model * 256 + stepping; raises where unknown
    int ProcessorType() const;     // 386, 486, 586 (x86), 8664 (x86-64), 2200 (IA-64); raises
    // The processor's own name ("Intel(R) Xeon(R) Processor"), or the architecture's name
    // when the processor reports none.
    std::string ProcessorDescription() const { return description_; }
    int NumberOfProcessors() const;
    int PageSize() const;
    int AllocationGranularity() const { return PageSize(); }
    std::uint64_t ActiveProcessorMask() const; // processors this process may run on
    std::uint64_t MinAppAddress() const;
    std::uint64_t MaxAppAddress() const;

    // ---- names and folders
    std::string UserName(int nameFormat) const;                  // 0: the login name; others raise
    std::string ComputerName(int nameType) const;                // 0: the host name; others raise
    void SetComputerName(int nameType, const std::string& name); // raises
    std::string TempPath() const;                                // with a trailing "/"
    std::string WindowsDirectory() const;                        // raises
    std::string SystemDirectory() const;                         // raises
    // The folder of a classic special-folder number (0 desktop, 5 documents, 0x1A
    // configuration, 0x1C data, 0x28 home ...); the empty text for any other number.
    std::string SpecialFolderLocation(int folder) const;

    // ---- system settings and metrics
    bool NetworkPresent() const; // a network interface other than loopback is up
    // The rest have no counterpart here, or would change system-wide settings: they raise.
    int BootMethod() const;
    bool MidEastEnabled() const;
    bool IsIMMEnabled() const;
    bool IsRemoteSession() const;
    bool Secure() const;
    bool ShowSounds() const;
    bool SlowMachine() const;
    bool Beep() const;
    void SetBeep(bool on);
    bool ScreenSaverActive() const;
    void SetScreenSaverActive(bool on);
    int ScreenSaverTimeout() const;
    void SetScreenSaverTimeout(int seconds);
    bool ScreenSaverRunning() const;
    bool WindowsExtension() const;
    bool IsDBCS() const;

private:
    QString procRoot_;
    std::string release_;
    int major_ = 0;
    int minor_ = 0;
    int build_ = 0;
    int architecture_ = -1;
    int family_ = -1;
    int model_ = -1;
    int stepping_ = -1;
    std::string description_;
};

// The program-wide instances, created on first use and kept until the program ends.
SystemInfo& SysInfo();
MemoryStatus& MemStatus();

} // namespace vx
