// Points HOME and the XDG folders at a temporary folder for the life of a test, so that the
// settings file and the home folder of the program under test never touch the user's own.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

namespace vx::test {

class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    QString root() const { return dir_.path(); }
    QString configDir() const { return dir_.path() + QStringLiteral("/config"); }
    QString dataDir() const { return dir_.path() + QStringLiteral("/data"); }

private:
    QTemporaryDir dir_;
    std::map<QByteArray, QByteArray> saved_;
};

} // namespace vx::test
