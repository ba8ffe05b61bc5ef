#include "frame/ui/TypedNumberBoxes.h"

#include "engine/UiService.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EntryFilter.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

namespace vx {

namespace {

constexpr const char* kAcceptedText = "vxAcceptedText";
constexpr const char* kTitle = "vxNotANumberTitle";

class MistypedNumberFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)) {
            return false;
        }
        if (entry::isFocusMoveOutsideWindow(static_cast<QFocusEvent*>(event)->reason())) {
            return false;
        }
        if (event->type() == QEvent::FocusIn) {
            box->setProperty(kAcceptedText, box->text());
        } else {
            TypedNumberAccepted(box, box->property(kTitle).toString().toStdString());
        }
        return false;
    }
};

} // namespace

void RefuseMistypedNumbers(QWidget* window, const QList<QLineEdit*>& boxes,
                           const std::string& title) {
    auto* filter = new MistypedNumberFilter(window);
    for (QLineEdit* box : boxes) {
        box->setProperty(kAcceptedText, box->text());
        box->setProperty(kTitle, QString::fromStdString(title));
        box->installEventFilter(filter);
    }
}

bool TypedNumberAccepted(QLineEdit* box, const std::string& title) {
    const std::string typed = box->text().toStdString();
    double value = 0;
    if (ReadTypedNumber(typed, value)) {
        box->setProperty(kAcceptedText, box->text());
        return true;
    }
    const QPointer<QLineEdit> guarded(box);
    const QString restored = box->property(kAcceptedText).toString();
    MsgBox(typed + " is not a valid number.", msg::Exclamation, title);
    if (guarded) {
        guarded->setText(restored);
    }
    return false;
}

} // namespace vx
