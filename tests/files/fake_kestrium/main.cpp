// A substitute for the sibling program Kestrium, enough to exercise the link from the other
// end: it serves Kestrium's link window under KESTR2 (or KESTR3), writes its exchange file
// JZQTEMP and pokes its home folder back when Veltrax asks for data, and pushes a request for
// Veltrax's exchange file VXTemp when told to.
//
//   fake_kestrium --home <folder> [--version 2|3] [--jzq <file>]
//
// It prints "READY" once it serves the link, then reads commands from its standard input:
//   push    poke the home folder into Veltrax's txt_ReceiveRequest; once Veltrax answers,
//           print "VXTEMP <lines> <first line>" for the VXTemp file in the folder Veltrax
//           poked back, or "VXTEMP-MISSING <folder>"; "PUSH-FAILED" when the poke failed
// and ends when its standard input closes. Every poke it receives is printed as
// "POKE <item> <text>". A pull is answered with the given file as JZQTEMP (--jzq), else with the
// rows, readings and units of the VXTemp it last took (a round trip), else with data of its own.
#include "KestriumExchange.h"

#include "files/core/LocalLink.h"
#include "files/core/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string home;
std::string application = "KESTR2";
std::string givenFile;       // --jzq: the exchange file every pull gets
vx::test::KestriumData data; // what a pull gets otherwise

void say(const std::string& line) {
    std::cout << line << std::endl;
}

bool writeExchangeFile() {
    const QString target = QString::fromStdString(home + "/JZQTEMP");
    if (!givenFile.empty()) {
        QFile::remove(target);
        return QFile::copy(QString::fromStdString(givenFile), target);
    }
    return vx::WriteRecordLines(target, vx::test::KestriumExchangeLines(data));
}

// Veltrax asks for data: JZQTEMP, then the acknowledgement, all before this poke is answered.
bool handlePoke(const std::string& item, const std::string& text) {
    say("POKE " + item + " " + text);
    if (item == vx::kItemReceiveRequest) {
        if (text.empty()) {
            return true;
        }
        if (!writeExchangeFile()) {
            return false;
        }
        vx::LinkStatus status = vx::LinkStatus::Ok;
        auto conversation = vx::linkTransport().initiate(vx::kVeltraxLinkAddress, status);
        if (conversation) {
            conversation->poke(vx::kItemRequestAcknowledged, home);
        }
        return true;
    }
    if (item == vx::kItemRequestAcknowledged) {
        const auto lines = vx::ReadTextLines(QString::fromStdString(text + "/VXTemp"));
        if (lines) {
            say("VXTEMP " + std::to_string(lines->size()) + " " + lines->value(0).toStdString());
            std::vector<std::string> taken;
            for (const QString& line : *lines) {
                taken.push_back(line.toStdString());
            }
            data = vx::test::KestriumDataFromVxTemp(taken, data);
        } else {
            say("VXTEMP-MISSING " + text);
        }
        return true;
    }
    return false;
}

void push() {
    vx::LinkStatus status = vx::LinkStatus::Ok;
    auto conversation = vx::linkTransport().initiate(vx::kVeltraxLinkAddress, status);
    if (!conversation || conversation->poke(vx::kItemReceiveRequest, home) != vx::LinkStatus::Ok) {
        say("PUSH-FAILED");
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--home")) {
            home = args[i + 1].toStdString();
        } else if (args[i] == QLatin1String("--jzq")) {
            givenFile = args[i + 1].toStdString();
        } else if (args[i] == QLatin1String("--version")) {
            application = "KESTR" + args[i + 1].toStdString();
        }
    }
    if (home.empty()) {
        std::cerr << "usage: fake_kestrium --home <folder> [--version 2|3]" << std::endl;
        return 2;
    }
    vx::LocalLinkServer server(handlePoke);
    if (!server.listen(application + "|" + vx::kLinkTopic)) {
        std::cerr << "cannot serve " << application << std::endl;
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, size_t(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command == "push") {
                push();
            }
        }
    });
    say("READY");
    return QCoreApplication::exec();
}
