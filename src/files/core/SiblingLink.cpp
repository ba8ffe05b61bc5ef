#include "files/core/SiblingLink.h"

#include "engine/ValidateAndPrepare.h"

#include "engine/UiService.h"
#include "files/core/LinkTransport.h"
#include "files/core/LocalLink.h"
#include "files/core/SiblingImport.h"
#include "files/core/VxTempFile.h"
#include "frame/core/QtText.h"
#include "frame/plain/TextCase.h"

#include <QFileInfo>
#include <QString>

#include <cctype>

#include <initializer_list>
#include <memory>

namespace vx {

namespace {

std::unique_ptr<LocalLinkServer>& linkServer() {
    static std::unique_ptr<LocalLinkServer> server;
    return server;
}

// One link box acting as the client of a conversation: opens the conversation with the
// address and pokes the texts in turn into the item. A failing step does not stop the next;
// the result is the most recent failure (Ok when none). Without a conversation no poke can
// be made and the result is the failure to open it.
LinkStatus pokeThrough(const char* address, const char* item,
                       std::initializer_list<std::string> texts) {
    LinkStatus status = LinkStatus::Ok;
    std::unique_ptr<LinkConversation> conversation = linkTransport().initiate(address, status);
    if (!conversation) {
        return status == LinkStatus::Ok ? LinkStatus::Failed : status;
    }
    LinkStatus last = LinkStatus::Ok;
    for (const std::string& text : texts) {
        const LinkStatus r = conversation->poke(item, text);
        if (r != LinkStatus::Ok) {
            last = r;
        }
    }
    return last;
}

// KESTR2 first; KESTR3 when that failed in any way. Returns the outcome of the last attempt.
LinkStatus pokeSibling(const char* item, std::initializer_list<std::string> texts) {
    const LinkStatus first = pokeThrough(kKestrium2LinkAddress, item, texts);
    if (first == LinkStatus::Ok) {
        return first;
    }
    return pokeThrough(kKestrium3LinkAddress, item, texts);
}

// The sibling answers a pull at "Veltrax|DDE_Form", which leads to one of the running copies
// of the program: this one, for the pull it makes. A link window whose socket is gone (its
// folder emptied while the program ran) or was never made is served again. False, with the
// user told why, when it cannot be served here (without a link window loaded, the link's
// transport is the test's own and the answer needs no socket).
bool AnswerComesHere(const AnalysisState& s) {
    const auto& server = linkServer();
    if (!server || (server->isListening() && server->leadAddressHere()) ||
        (server->listenAsCopy(kVeltraxLinkAddress) && server->leadAddressHere())) {
        return true;
    }
    if (!s.StartupPending) {
        MsgBox(std::string("Veltrax could not open its link window, so Kestrium's answer") + kCrLf +
                   "cannot reach this copy of Veltrax.",
               msg::Information, "Link Failed");
    }
    return false;
}

// The pull's one pass of the message loop: what is pending runs once, and the link window
// takes in every poke that has reached it by then (an acknowledgement that Kestrium sent
// before it answered the request may still wait on its socket after the pass).
void passMessagesOnce() {
    ui().yieldEvents();
    if (const auto& server = linkServer()) {
        server->serveArrived();
    }
}

} // namespace

SiblingLinkHooks& siblingLinkHooks() {
    static SiblingLinkHooks hooks;
    return hooks;
}

// ------------------------------------------------------------------------------- link window

void DDE_Form::Form_Load() {
    txt_SendRequest.clear();
    txt_RequestAcknowledged.clear();
    txt_Response.clear();
    txt_ReceiveRequest.clear();
}

void DDE_Form::setReceiveRequest(const std::string& text) {
    if (text == txt_ReceiveRequest) {
        return;
    }
    txt_ReceiveRequest = text;
    txt_ReceiveRequest_Change();
}

void DDE_Form::txt_ReceiveRequest_Change() {
    if (!txt_ReceiveRequest.empty()) {
        AnswerSiblingRequest(state());
    }
}

bool DDE_Form::Poke(const std::string& item, const std::string& text) {
    if (item == kItemReceiveRequest) {
        setReceiveRequest(text);
        return true;
    }
    if (item == kItemRequestAcknowledged) {
        if (!text.empty() && !IsUsableSiblingFolder(text)) {
            return false;
        }
        txt_RequestAcknowledged = text;
        return true;
    }
    return false;
}

DDE_Form& DDE_FormInstance() {
    static DDE_Form form;
    return form;
}

bool LoadLinkWindow() {
    DDE_FormInstance().Form_Load();
    auto& server = linkServer();
    if (!server) {
        server =
            std::make_unique<LocalLinkServer>([](const std::string& item, const std::string& text) {
                return DDE_FormInstance().Poke(item, text);
            });
    }
    return server->listenAsCopy(kVeltraxLinkAddress);
}

void UnloadLinkWindow() {
    linkServer().reset();
}

bool IsUsableSiblingFolder(const std::string& text) {
    const QFileInfo info(qs(text));
    return info.isAbsolute() && info.isDir();
}

// --------------------------------------------------------------------------------- procedures

bool RequestSiblingData(AnalysisState& s) {
    if (!AnswerComesHere(s)) {
        return false;
    }
    DDE_Form& form = DDE_FormInstance();
    const std::string home = s.HomeDirectory;
    form.txt_SendRequest = home;
    // Only an acknowledgement of this pull counts: one left from an earlier exchange (a
    // sibling that acknowledged a repeated request after the import) is dropped.
    form.txt_RequestAcknowledged.clear();
    // An empty poke first, then the home folder: Kestrium acts on a change to a non-empty text.
    const LinkStatus error = pokeSibling(kItemReceiveRequest, {std::string(), home});
    passMessagesOnce();

    if (error == LinkStatus::Ok) {
        s.KestriumHomeDirectory = form.txt_RequestAcknowledged;
        if (s.KestriumHomeDirectory.empty()) {
            // Kestrium took the request but has not acknowledged it yet: ask once more.
            pokeSibling(kItemReceiveRequest, {home});
            passMessagesOnce();
            s.KestriumHomeDirectory = form.txt_RequestAcknowledged;
        }
        const bool imported = !s.KestriumHomeDirectory.empty() && ImportSiblingResults(s);
        // The acknowledgement is used up (with any that came while the user was asked), so
        // that it never stands for the next pull.
        form.txt_RequestAcknowledged.clear();
        return imported;
    }
    if (error == LinkStatus::NoApplication && !s.StartupPending) {
        MsgBox(std::string("For the link to be successful, both Veltrax and") + kCrLf +
                   "Kestrium need to be running on the same computer.",
               msg::Information, "Link Failed");
    }
    return false;
}

void AnswerSiblingRequest(AnalysisState& s) {
    std::string error;
    const bool written = WriteVxTempFile(s, &error);
    DDE_Form& form = DDE_FormInstance();
    form.setReceiveRequest(std::string());
    if (!written) {
        // No acknowledgement: Kestrium would take what VXTemp holds for this analysis. The
        // write has left no VXTemp behind.
        MsgBox(std::string("Error Writing Data for Kestrium") + kCrLf + error, msg::Exclamation,
               "VXTemp");
        return;
    }
    form.txt_Response = s.HomeDirectory;
    pokeSibling(kItemRequestAcknowledged, {s.HomeDirectory}); // a failure is not reported
}

bool LocateSiblingProgram(AnalysisState& s) {
    // Kestrium's program is "kestrium" on this system ("Kestrium.exe" where programs carry
    // the extension); version 1 ("kestr1") cannot link.
    std::string path = "kestrium";
    if (!ui().openFileDialog("Locate Kestrium", "Kestrium (kestrium;*.exe)|kestrium;*.exe|",
                             path)) {
        return false;
    }
    const QFileInfo chosen(qs(path));
    const std::string name = LowerCase(chosen.fileName().toStdString());
    std::string message;
    if (name == "kestr1.exe" || name == "kestr1") {
        message = "Please locate Version 2 or 3 of Kestrium";
    } else if (name == "kestrium.exe" || name == "kestrium") {
        s.KestriumHomeDirectory = chosen.absolutePath().toStdString();
    } else {
        message = "The application you located is not Kestrium";
    }
    if (!message.empty()) {
        MsgBox(message, msg::Information, "File Not Found");
        return false;
    }
    return true;
}

bool ImportKestriumData(AnalysisState& s, bool refreshMainScreen) {
    ui().setBusy(true);
    const bool imported = RequestSiblingData(s);
    if (imported) {
        // The imported entries replace what the statistics, the test uncertainty and the ratio
        // captions were derived from.
        RederiveStatisticsQuietly(s);
    }
    if (s.KestriumHomeDirectory.empty()) {
        // No acknowledgement and no folder known: hand a Kestrium file to Kestrium instead.
        std::string path;
        if (!ui().openFileDialog("Open Kestrium File", "Kestrium Files (*.jzq)|*.jzq", path)) {
            ui().setBusy(false);
            return false;
        }
        s.KestriumHomeDirectory = QFileInfo(qs(path)).absolutePath().toStdString();
        if (s.KestriumHomeDirectory.size() > 1 && s.KestriumHomeDirectory.back() == '/') {
            s.KestriumHomeDirectory.pop_back();
        }
        // The desktop opens the file in the program associated with it (Kestrium).
        if (!ui().openDocument(path, s.KestriumHomeDirectory)) {
            MsgBox("Please associate the 'jzq' file extension with Kestrium.exe", msg::OkOnly, "");
            ui().setBusy(false);
            return false;
        }
    }
    if (refreshMainScreen && !s.KestriumHomeDirectory.empty() &&
        siblingLinkHooks().RefreshMainScreen) {
        siblingLinkHooks().RefreshMainScreen();
    }
    ui().setBusy(false);
    return imported;
}

void LinkToKestrium(AnalysisState& s) {
    RequestSiblingData(s);
}

void LocateKestrium(AnalysisState& s) {
    LocateSiblingProgram(s);
}

} // namespace vx
