// Command-line tools in tests: a tool's standard output, and a rich-text document converted to
// PDF by the word processor.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>

namespace vx::test {

// The tool's standard output; empty when it did not finish in time.
inline QString ToolOutput(const QString& program, const QStringList& arguments,
                          int timeoutMs = 120000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A conversion by the word processor: the PDFs' paths (each exists only when its conversion
// worked), and of its last run the exit status and what it wrote, so that a failed conversion
// tells why.
struct PdfConversion {
    QStringList pdfs;
    int runs = 0;
    int exitCode = -1; // -1: it did not start, crashed or did not finish in time
    QString processError;
    QString output; // its error output, then its standard output

    bool converted() const {
        return !pdfs.isEmpty() && std::all_of(pdfs.begin(), pdfs.end(), [](const QString& p) {
            return QFileInfo::exists(p);
        });
    }
    // For a failed assertion: the runs, the exit status and the output.
    std::string why() const {
        return QStringLiteral("the word processor ran %1 time(s), exit status %2%3:\n%4")
            .arg(runs)
            .arg(exitCode)
            .arg(processError.isEmpty() ? QString() : QStringLiteral(" (") + processError + ')')
            .arg(output)
            .toStdString();
    }
};

// How long a conversion may run (unless given another limit) before it is stopped and reported
// as timed out.
inline constexpr int kConversionLimitMs = 120000;

// Converts the documents of one folder with the word processor (soffice, run headless with a
// profile of its own in that folder) to PDFs beside them. A run that produced no PDF because the
// word processor failed at its start (it did not start, or ended with a failure status, as it
// may on the first run of a fresh profile) is run once more; a run still going at the limit is
// stopped and told as timed out.
inline PdfConversion ConvertToPdf(const QString& soffice, const QStringList& documents,
                                  int limitMs = kConversionLimitMs) {
    PdfConversion conversion;
    if (documents.isEmpty()) {
        return conversion;
    }
    const QString folder = QFileInfo(documents.front()).absolutePath();
    for (const QString& document : documents) {
        conversion.pdfs << folder + QLatin1Char('/') + QFileInfo(document).completeBaseName() +
                               QStringLiteral(".pdf");
    }
    const QStringList arguments = QStringList{QStringLiteral("-env:UserInstallation=file://") +
                                                  folder + QStringLiteral("/profile"),
                                              QStringLiteral("--headless"),
                                              QStringLiteral("--convert-to"),
                                              QStringLiteral("pdf"),
                                              QStringLiteral("--outdir"),
                                              folder} +
                                  documents;
    for (int run = 0; run < 2; ++run) {
        QProcess process;
        process.start(soffice, arguments);
        const bool finished = process.waitForFinished(limitMs);
        // Told before the kill below makes it "crashed".
        const bool timedOut = !finished && process.error() == QProcess::Timedout;
        if (!finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        ++conversion.runs;
        conversion.exitCode =
            finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        conversion.processError =
            timedOut ? QStringLiteral("timed out: not finished after %1 s, stopped")
                           .arg(limitMs / 1000.0)
            : process.error() == QProcess::UnknownError ? QString()
                                                        : process.errorString();
        conversion.output = QString::fromUtf8(process.readAllStandardError()) +
                            QString::fromUtf8(process.readAllStandardOutput());
        const bool failedAtStart = conversion.exitCode != 0 && finished;
        if (conversion.converted() || !failedAtStart) {
            break;
        }
    }
    return conversion;
}

inline PdfConversion ConvertToPdf(const QString& soffice, const QString& document) {
    return ConvertToPdf(soffice, QStringList{document});
}

} // namespace vx::test
