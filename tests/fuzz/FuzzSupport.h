// What every fuzz target of the readers shares: a private temporary home (settings file, home
// folder and link folder) kept in a RAM folder, the scripted user-interface service of one
// input, and the file an input is written to before a reader opens it.
//
// Each input runs the readers and writers exactly as the program does, synced writes
// included; in a RAM folder a sync costs nothing, so the fuzzer is not held to the speed of a
// disk. What an input leaves behind (the analysis state, the recorded messages) is released
// before the next one, so that the heap holds as much after an input as before it and the
// fuzzer's leak check stays on.
#pragma once

#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "engine/AnalysisState.h"
#include "files/core/NewAnalysis.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace vx::fuzz {

// The folder the temporary home is made in: VELTRAX_FUZZ_DIR when set, else /dev/shm (a RAM
// folder on Linux) when it can be written, else the system's temporary folder.
inline void chooseTemporaryFolder() {
    QByteArray folder = qgetenv("VELTRAX_FUZZ_DIR");
    if (folder.isEmpty()) {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        if (shm.isDir() && shm.isWritable()) {
            folder = "/dev/shm";
        }
    }
    if (!folder.isEmpty()) {
        qputenv("TMPDIR", folder);
    }
}

struct Session {
    struct Folder {
        Folder() { chooseTemporaryFolder(); }
    } folder; // chosen before the home is made in it
    test::TempEnvironment env;
};

// The session of this process, made on first use; its folder is removed when the process
// ends (not after a crash: the files of the failing input stay for a look).
inline Session& session() {
    static Session s;
    return s;
}

// A new analysis as NewAnalysis leaves it, with the main window's boxes and check boxes, made
// once: the settings file it reads does not change from input to input, so every input can
// start from a copy (NewAnalysis reads the settings file key by key, which would take most of
// an input's time).
struct NewAnalysisSnapshot {
    AnalysisState state;
    std::map<std::string, std::string> captions;
    std::map<std::string, int> values;
};

inline const NewAnalysisSnapshot& newAnalysisSnapshot() {
    static const NewAnalysisSnapshot* snapshot = [] {
        session();
        test::RecordingUi window; // the main window of the new analysis
        auto* made = new NewAnalysisSnapshot;
        NewAnalysis(made->state);
        made->captions = window.captions;
        made->values = window.values;
        return made;
    }();
    return *snapshot;
}

// One input's run: the user-interface service for it (every message, caption and event it
// records dies with it), and the shared analysis state given back at the end in the state of
// a new process.
class Input {
public:
    Input() { session(); }
    ~Input() { state() = AnalysisState{}; }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    QString root() const { return session().env.root(); }

    // The analysis and the main window as NewAnalysis leaves them.
    void newAnalysis(AnalysisState& a) {
        const NewAnalysisSnapshot& snapshot = newAnalysisSnapshot();
        a = snapshot.state;
        ui.captions = snapshot.captions;
        ui.values = snapshot.values;
    }

    test::RecordingUi ui;
};

// Writes the input as the whole content of the file at path.
inline void writeInput(const QString& path, const uint8_t* data, size_t size) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    while (ok && size > 0) {
        const ssize_t n = ::write(fd, data, size);
        ok = n > 0;
        if (ok) {
            data += n;
            size -= size_t(n);
        }
    }
    if (fd < 0 || ::close(fd) != 0 || !ok) {
        std::abort();
    }
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A broken promise of the code under test: the fuzzer reports it as a crash.
inline void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace vx::fuzz
