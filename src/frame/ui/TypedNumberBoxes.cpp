/*
 * Decides whether a number typed into a line edit or table cell may be read, says a refusal in a
 * message and puts the earlier text back. Line edits reach TypedNumberRefused by two paths: an
 * event filter that keeps a box's accepted text as a property on the box, and ValueBoxEntries,
 * which a window drives from its own focus handlers and which keeps the text of one box at a time.
 * Both take that text when the focus arrives, so the arrival must be seen before the leave. Each
 * message said raises one shared count.
 */
#include "frame/ui/TypedNumberBoxes.h"

#include "frame/ui/NumberControls.h"

#include "engine/UiService.h"
#include "frame/plain/TypedEntry.h"
#include "frame/ui/FocusedEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVariant>

#include <utility>

namespace vx {

namespace {

// Both texts are stored on the box itself as dynamic properties, so one filter object can serve a
// whole list of boxes.
constexpr const char* kAcceptedText = "vxAcceptedText";
constexpr const char* kTitle = "vxNotANumberTitle";

// The count only grows; a caller compares it before and after a step to learn whether a refusal
// was said in between.
int refusalsSaid = 0;

class MistypedNumberFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        // The type test also makes the cast to QFocusEvent below valid.
        if (!box || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)) {
            return false;
        }
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::FocusIn) {
            // The text is taken only when focusIn reports an entry, so that other focus arrivals
            // do not replace the text a refusal goes back to.
            if (entered_.focusIn(box, reason)) {
                box->setProperty(kAcceptedText, box->text());
            }
        } else if (entered_.focusOut(box, reason)) {
            TypedNumberAccepted(box, box->property(kTitle).toString().toStdString());
        }
        // The event is never swallowed: the box still handles its own focus change.
        return false;
    }

private:
    entry::EnteredControl entered_;
};

} // namespace

bool TypedByUser(const QLineEdit* box) {
    return box->isModified();
}

bool IsTypedNumber(const QLineEdit* box) {
    return !TypedTextRefused(box->text().toStdString(), TypedByUser(box));
}

bool ReadTypedCell(const QTableWidgetItem* cell, double& value) {
    const QString text = cell ? cell->text() : QString();
    // A missing cell reads as an empty text. The note about a program's text does not stop the
    // reading that follows.
    if (cell && !CellTextIsUsers(cell)) {
        NoteProgramTextRead(cell->tableWidget(), text);
    }
    return ReadUsersTypedNumber(text.toStdString(), value);
}

int RefusalsSaid() {
    return refusalsSaid;
}

void SayNotANumber(const std::string& typed, const std::string& title) {
    // Counted before the message opens, so that code running while it is up already sees the new
    // count.
    ++refusalsSaid;
    MsgBox(NotANumberMessage(typed), msg::Exclamation, title);
}

void SayRefusal(const std::string& text, int style, const std::string& title) {
    ++refusalsSaid;
    MsgBox(text, style, title);
}

void SayRefusalLater(QObject* context, const std::string& text, int style,
                     const std::string& title) {
    ++refusalsSaid;
    // The texts are captured by copy because the caller's strings may be gone when the timer
    // fires. If context is deleted first, the message is dropped but stays counted.
    QTimer::singleShot(0, context, [text, style, title] { MsgBox(text, style, title); });
}

void SayNotANumberLater(QObject* context, const std::string& typed, const std::string& title) {
    SayRefusalLater(context, NotANumberMessage(typed), msg::Exclamation, title);
}

bool TypedNumberRefused(QLineEdit* box, const QString& textAtEntry, const std::string& title,
                        const std::function<void(const QString&)>& putBack) {
    if (box->text() == textAtEntry) {
        // What the box showed when the user entered it, the program's own text too ("∞" put
        // back by an Undo): a refusal would only put it back again.
        box->setModified(false);
        RestoreShownFigure(box);
        return false;
    }
    if (IsTypedNumber(box)) {
        return false;
    }
    const QPointer<QLineEdit> guarded(box);
    SayNotANumber(box->text().toStdString(), title);
    if (!guarded) {
        return true;
    }
    if (putBack) {
        putBack(textAtEntry);
    } else {
        box->setText(textAtEntry);
    }
    // Asked again because putBack runs the window's code, which may delete the box. setText clears
    // the modified flag by itself; a putBack need not, so it is cleared here for both.
    if (guarded) {
        guarded->setModified(false);
        RestoreShownFigure(guarded);
    }
    return true;
}

void RefuseMistypedNumbers(QWidget* window, const QList<QLineEdit*>& boxes,
                           const std::string& title) {
    // The window owns the filter, and the one filter follows the entries and leaves of all the
    // boxes in the list.
    auto* filter = new MistypedNumberFilter(window);
    for (QLineEdit* box : boxes) {
        box->setProperty(kAcceptedText, box->text());
        box->setProperty(kTitle, QString::fromStdString(title));
        box->installEventFilter(filter);
    }
}

bool TypedNumberAccepted(QLineEdit* box, const std::string& title) {
    if (TypedNumberRefused(box, box->property(kAcceptedText).toString(), title)) {
        return false;
    }
    // With "12" accepted, typing "15" makes "15" the text to go back to, while a refused "15x"
    // leaves the property at "12".
    box->setProperty(kAcceptedText, box->text());
    return true;
}

// ------------------------------------------------------------------------------ ValueBoxEntries

ValueBoxEntries::ValueBoxEntries(std::string title, Keep keep, PutBack putBack)
    : title_(std::move(title)), keep_(std::move(keep)), putBack_(std::move(putBack)) {
    WatchFocusArrivals();
}

void ValueBoxEntries::setValueBoxes(const QList<QLineEdit*>& boxes) {
    boxes_.clear();
    for (QLineEdit* box : boxes) {
        boxes_.append(box);
    }
}

bool ValueBoxEntries::isValueBox(const QObject* box) const {
    for (const QPointer<QLineEdit>& b : boxes_) {
        // The null test matters: the pointer of a deleted box is null too and would otherwise
        // match a null argument.
        if (box && b == box) {
            return true;
        }
    }
    return false;
}

bool ValueBoxEntries::focusIn(QLineEdit* box, Qt::FocusReason reason) {
    if (!entered_.focusIn(box, reason)) {
        return false;
    }
    enteredBox_ = box;
    enteredText_ = box->text();
    if (isValueBox(box)) {
        keepEntry(box);
    }
    return true;
}

bool ValueBoxEntries::leave(QLineEdit* box, Qt::FocusReason reason,
                            const std::function<void()>& steps) {
    // focusOut is asked first, even while a check runs, so that entered_ also follows the focus
    // moves a message causes.
    if (!entered_.focusOut(box, reason) || checking_) {
        return false;
    }
    checking_ = true;
    const bool refused = check(box);
    // An edit is the user's changed text: not a text the program wrote meanwhile (a command
    // that rounds the box's value).
    const bool edited = enteredBox_ != box || (box->text() != enteredText_ && TypedByUser(box));
    if (!refused && steps && edited) {
        steps();
    }
    enteredBox_ = nullptr;
    checking_ = false;
    return refused;
}

bool ValueBoxEntries::applyInPlace(QLineEdit* box, const std::function<void()>& steps) {
    if (checking_) {
        return false;
    }
    checking_ = true;
    const bool refused = check(box);
    if (!refused) {
        // Unlike in leave, steps is called without a test and must not be empty. It runs before
        // the text is kept, so if it rewrites 12.34 as 12.3, a later refusal goes back to 12.3.
        steps();
        keepEntry(box);
        enteredBox_ = box;
        enteredText_ = box->text();
    }
    checking_ = false;
    return refused;
}

bool ValueBoxEntries::focusedRefused(QWidget* focus) {
    auto* box = qobject_cast<QLineEdit*>(focus);
    if (!box || checking_) {
        return false;
    }
    checking_ = true;
    const bool refused = check(box);
    checking_ = false;
    return refused;
}

bool ValueBoxEntries::check(QLineEdit* box) {
    if (!isValueBox(box) || IsTypedNumber(box)) {
        return false;
    }
    if (box_ != box) {
        // The focus came without a focus event (set from code): what the box held is unknown.
        keepEntry(box);
        // keepEntry has just stored the mistyped text itself; left there, it would pass in
        // TypedNumberRefused as the text at entry. Cleared, it makes the refusal hand back an
        // empty text.
        text_.clear();
    }
    return TypedNumberRefused(box, text_, title_,
                              [this, box](const QString& text) { putBack_(box, text); });
}

void ValueBoxEntries::keepEntry(QLineEdit* box) {
    box_ = box;
    text_ = box->text();
    if (keep_) {
        keep_(box);
    }
}

} // namespace vx
