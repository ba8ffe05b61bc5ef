// Strict reading of the numbers typed into a window's value boxes that have no entry handling
// of their own (the risk plot's range and % boxes, the print set-up margins): a box left with a
// text that is not a number as typed (ReadTypedNumber, frame/plain/NumberText.h) says
// "<text> is not a valid number." (exclamation, the title given) and gets back the text it had
// when it took the focus or was last accepted. Focus that moves to a menu, a pop-up or another
// window is no leave.
#pragma once

#include <QList>

#include <string>

class QLineEdit;
class QWidget;

namespace vx {

// Watches the boxes of the window.
void RefuseMistypedNumbers(QWidget* window, const QList<QLineEdit*>& boxes,
                           const std::string& title);

// The same check on demand (a command that reads the box without a leave, such as Enter):
// true when the box's text is a number as typed; otherwise refuses it as above.
bool TypedNumberAccepted(QLineEdit* box, const std::string& title);

} // namespace vx
