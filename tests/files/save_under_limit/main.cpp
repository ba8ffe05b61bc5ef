// Saves as the program does after the process set-up of its start-up, for the test of writes
// past the file-size limit the process runs under:
//
//   save_under_limit <analysis file> <home folder>
//
// It saves a new analysis, with long identification texts, to the analysis file (the main
// window's Save), then answers a request of the sibling program for VXTemp in the home
// folder, and prints each message it was shown as "MESSAGE <title>: <text>" (line ends in the
// text shown as " | "). Its exit code is 0 when it ran to the end.
#include "files/core/FileCommands.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SiblingLink.h"
#include "files/plain/IdentificationBoxes.h"
#include "frame/core/Startup.h"

#include "RecordingUi.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    vx::IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: save_under_limit <analysis file> <home folder>" << std::endl;
        return 2;
    }
    vx::test::RecordingUi ui;
    vx::AnalysisState& s = vx::state();
    vx::NewAnalysis(s);
    for (const auto* boxes : {&vx::kSUIdentificationBoxes, &vx::kMTEIdentificationBoxes}) {
        for (const char* box : *boxes) {
            ui.setCaption(box, std::string(500, 'x')); // some 6,000 bytes in each file
        }
    }
    s.AnalysisFileName = argv[1];
    s.HomeDirectory = argv[2];
    s.DataChanged = true;
    vx::SaveAnalysisCommand(s);
    vx::AnswerSiblingRequest(s);
    for (const auto& m : ui.messages) {
        std::string text = m.text;
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;) {
            text.replace(at, 2, " | ");
        }
        std::cout << "MESSAGE " << m.title << ": " << text << std::endl;
    }
    return 0;
}
