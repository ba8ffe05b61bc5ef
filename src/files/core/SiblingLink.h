// The link with the sibling uncertainty program Kestrium, in both directions.
//
// Pull (this program asks): the Import command pokes this program's home folder into
// Kestrium's link window, under the application name KESTR2, else KESTR3. Kestrium writes its
// exchange file JZQTEMP in its own home folder and pokes that folder back into this program's
// link window (txt_RequestAcknowledged) before it acknowledges; the program then asks the user
// and imports the file (SiblingImport.h).
//
// Push (Kestrium asks): Kestrium pokes its home folder into this program's txt_ReceiveRequest;
// the program writes its exchange file VXTemp in its home folder (VxTempFile.h) and pokes that
// folder back into Kestrium's txt_RequestAcknowledged.
#pragma once

#include "engine/AnalysisState.h"

#include <functional>
#include <string>

namespace vx {

// The link window: never shown; it holds the texts of the four link boxes. Kestrium pokes
// into txt_ReceiveRequest and txt_RequestAcknowledged; the other two are the texts this
// program last sent.
class DDE_Form {
public:
    std::string txt_SendRequest;         // home folder sent to ask for JZQTEMP
    std::string txt_RequestAcknowledged; // Kestrium's home folder: JZQTEMP is ready
    std::string txt_ReceiveRequest;      // Kestrium's home folder: it asks for VXTemp
    std::string txt_Response;            // home folder sent once VXTemp is written

    // Empties the four boxes.
    void Form_Load();
    // Sets the text of txt_ReceiveRequest; when it changes, txt_ReceiveRequest_Change runs.
    void setReceiveRequest(const std::string& text);
    // A non-empty request is answered at once (AnswerSiblingRequest).
    void txt_ReceiveRequest_Change();
    // A poke arriving over the link. Refused (false, nothing changed) for an item other than
    // the two above, and for an acknowledgement that is not empty and not an existing
    // absolute folder.
    bool Poke(const std::string& item, const std::string& text);
};

DDE_Form& DDE_FormInstance();

// Loads the link window at start-up: empties its boxes and serves the link as one of the
// running copies of the program that share "Veltrax|DDE_Form" (LocalLinkServer::listenAsCopy):
// the address leads here when no other copy answers at it, and a pull leads it here. False
// when the link cannot be served; the program runs on without answering pushes, and a pull
// tries again and says why when it cannot.
bool LoadLinkWindow();
// Stops serving the link (at exit).
void UnloadLinkWindow();

// True when text names an existing folder by an absolute path (one trailing separator
// allowed): the only acknowledgement the link window accepts.
bool IsUsableSiblingFolder(const std::string& text);

// One pull. Callers learn the outcome from KestriumHomeDirectory and from what the import did;
// true when the sibling's data were taken over. The sibling's answer comes to this copy of the
// program (the shared link address leads here first); a copy whose link window cannot be served
// says so ("Link Failed") and asks nothing.
bool RequestSiblingData(AnalysisState& s);
// Answers a push: writes VXTemp and pokes the home folder back (a failed poke shows nothing).
// When VXTemp cannot be written nothing is poked back and the user is told why.
void AnswerSiblingRequest(AnalysisState& s);
// Lets the user choose Kestrium's program; true when it was accepted (its folder becomes
// KestriumHomeDirectory).
bool LocateSiblingProgram(AnalysisState& s);

// The main window's commands.
// "&Import Kestrium Data" (mnu_File_ImportUncerData, toolbar key "import"). The uncertainty
// worksheet's Import runs the same with refreshMainScreen false. True when the sibling's data
// were taken over: every figure derived from the imported entries (the MTE and SU statistics,
// the test uncertainty, the ratio captions) is derived again, quietly.
bool ImportKestriumData(AnalysisState& s, bool refreshMainScreen = true);
// "&Link to Kestrium" (mnu_Link, not visible).
void LinkToKestrium(AnalysisState& s);
// "Locate &Kestrium" (mnu_FindUncer).
void LocateKestrium(AnalysisState& s);

// Routines of the windows and of the engine that the exchange calls, connected by the program
// when those parts are loaded; a routine that is not connected is skipped.
struct SiblingLinkHooks {
    std::function<void()> RefreshMainScreen;                // main window repaints from state
    std::function<void(AnalysisState&)> ValidateAndPrepare; // engine input checks
    std::function<void(AnalysisState&)> ConvertFromPpm;     // MTEUnitsExponent
    std::function<void(AnalysisState&)> ConvertToPpm;       // SUUnitsExponent
};
SiblingLinkHooks& siblingLinkHooks();

} // namespace vx
