// What every fuzz target of the readers shares: a private temporary home (settings file, home
// folder and link folder), the scripted user-interface service, and the file an input is
// written to before a reader opens it.
#pragma once

#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace vx::fuzz {

struct Session {
    test::TempEnvironment env;
    test::RecordingUi ui;
};

// The session of this process, made on first use.
inline Session& session() {
    static Session* s = new Session; // lives to the end of the process
    return *s;
}

// Writes the input as the whole content of the file at path.
inline void writeInput(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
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
