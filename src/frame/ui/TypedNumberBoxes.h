// The one refusal of a typed number, for every value box of every window (its rule without
// widgets: frame/plain/TypedEntry.h). A box left with a text the user typed that is not a number
// as typed (ReadTypedNumber, frame/plain/NumberText.h) says "<text> is not a valid number."
// (exclamation, the box's title) and gets back the text it had when the user entered it; it then
// counts as untouched: its text is the program's again, which no later leave reads as typed.
// A text the program wrote itself and the user left alone ("∞", "> 5000", "95.0000 %", an empty
// cell, a scientific form) is never put through the check. Focus that moves to a menu, a pop-up
// or another window is no leave.
#pragma once

#include "frame/ui/EntryFilter.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QLineEdit;
class QObject;
class QTableWidgetItem;
class QWidget;

namespace vx {

// Whether the box holds the user's text: the user typed, pasted, cut or deleted in it, or an
// Undo took back part of that, since the program last wrote its text (the box's modified flag,
// which every setText clears; an Undo that takes back the program's text clears it too, and the
// edit commands' Undo keeps it, frame/ui/EditCommands.h).
bool TypedByUser(const QLineEdit* box);

// Whether the box's text may be read now: a number as typed, or the program's own text.
bool IsTypedNumber(const QLineEdit* box);

// The refusal itself: false when the box's text may be read (IsTypedNumber), or when it is the
// text the box had when the user entered it (textAtEntry) again, however it came back (an Undo,
// a cut text pasted back): the box then counts as untouched. Otherwise the message, then
// textAtEntry back into the box (through putBack when given: a window whose change handlers
// must see the text come back, or that puts back what the typing stored; else setText), the box
// untouched again, and true: the caller stores nothing and clears its edit flag. The box may be
// gone after the message (its window closed meanwhile).
bool TypedNumberRefused(QLineEdit* box, const QString& textAtEntry, const std::string& title,
                        const std::function<void(const QString&)>& putBack = {});

// The one reading of a grid cell's text as a number (a grid has no line edit whose text the
// check above reads): true with value the number when the text is a number as typed
// (ReadTypedNumber in the user's separators; an empty text reads 0), false with value left
// alone when it is not. A window reads a cell's typed text only through this, and refuses the
// cell when it gives false; a cell the window wrote keeps what it stands for beside its text and
// is not read here. It asks whose the cell's text is (CellTextIsUsers): a text the program wrote
// read here is told to the strict read check (NoteProgramTextRead, frame/ui/NumberControls.h).
bool ReadTypedCell(const QTableWidgetItem* cell, double& value);

// The message alone, for a grid cell that puts its text back itself.
void SayNotANumber(const std::string& typed, const std::string& title);
// The same refusal counted now and said once the event loop runs: a grid cell refused while the
// grid is still ending its edit (a message box there would cut the edit short).
void SayNotANumberLater(QObject* context, const std::string& typed, const std::string& title);
// Any other refusal of a typed number (one out of range), counted and said now.
void SayRefusal(const std::string& text, int style, const std::string& title);
// Any other refusal of a grid cell's text (a number out of range), counted and said alike.
void SayRefusalLater(QObject* context, const std::string& text, int style,
                     const std::string& title);

// How many refusals of a typed number the program has said: a command that ends the edit of the
// focused box (frame/ui/FocusedEdit.h) tells by it that the box's leave refused the text.
int RefusalsSaid();

// Value boxes without entry handling of their own (the risk plot's range and % boxes, the print
// set-up margins): each keeps the text it had when the user entered it (however the focus came,
// entry::EnteredControl) or that was last accepted, and is refused when left.
void RefuseMistypedNumbers(QWidget* window, const QList<QLineEdit*>& boxes,
                           const std::string& title);

// The same check on demand (a command that reads such a box without a leave, such as Enter):
// true when the box's text may be read; otherwise refuses it as above.
bool TypedNumberAccepted(QLineEdit* box, const std::string& title);

// The value boxes of a window whose typing acts while it is typed (the guardband, % in-tolerance
// and reliability worksheets): the text a box had when the user entered it, and what typing in
// it may change in the window and the analysis, kept at its entry (keep) and put back after a
// refusal (putBack: the window clears its typing flag, puts the text back, so that it stores
// nothing, and restores what it kept). One leave check runs at a time: the focus moves of its
// messages check nothing.
class ValueBoxEntries {
public:
    using Keep = std::function<void(QLineEdit*)>;
    using PutBack = std::function<void(QLineEdit*, const QString&)>;

    ValueBoxEntries(std::string title, Keep keep, PutBack putBack);

    void setValueBoxes(const QList<QLineEdit*>& boxes);
    bool isValueBox(const QObject* box) const;

    // From the window's FocusIn of a box it watches: true when the user enters the box (a value
    // box's text and the window's part are then kept).
    bool focusIn(QLineEdit* box, Qt::FocusReason reason);
    // From the window's FocusOut: when the user leaves the box (a move inside the window) and no
    // check runs, a value box's text is checked and, unless refused, steps run, as one check.
    // A box left without an edit (its text as it was when the user entered it, or when Enter
    // last applied it, or a text the program wrote) runs no steps: it stores and rewrites
    // nothing. True when the text was refused.
    bool leave(QLineEdit* box, Qt::FocusReason reason, const std::function<void()>& steps = {});
    // Enter in a box: the check and, unless refused, steps; the box's text then is what a later
    // refusal goes back to. True when refused.
    bool applyInPlace(QLineEdit* box, const std::function<void()>& steps);
    // A command that reads the box with the focus first checks it: true when refused.
    bool focusedRefused(QWidget* focus);
    // Whether a check runs.
    bool checking() const { return checking_; }

private:
    bool check(QLineEdit* box);
    void keepEntry(QLineEdit* box);

    std::string title_;
    Keep keep_;
    PutBack putBack_;
    QList<QPointer<QLineEdit>> boxes_;
    entry::EnteredControl entered_;
    QPointer<QLineEdit> box_; // the value box whose text and window part are kept
    QString text_;
    QPointer<QLineEdit> enteredBox_; // the box the user entered, and its text then
    QString enteredText_;
    bool checking_ = false;
};

} // namespace vx
