// Finding programs on this system: the program that opens a document, and a program by name
// along the PATH.
#pragma once

#include <QString>
#include <QStringList>

namespace vx {

// The program that opens a file: the file itself when it is a program (an executable binary or
// script), otherwise the program of the desktop's default application for the file's type or
// one of its parent types (xdg-mime and the application's desktop entry). Empty when there is
// none.
QString FindProgramForFile(const QString& file);

// The full path of the first of the names found as an executable along the PATH; empty when
// none is.
QString FindFirstProgram(const QStringList& names);

} // namespace vx
