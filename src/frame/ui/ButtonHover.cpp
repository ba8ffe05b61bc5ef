#include "frame/ui/ButtonHover.h"

#include "frame/ui/QtUiService.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>

namespace vx {

namespace {

// Sets a button's back colour on the pointer events of the widget it watches.
class HoverColor final : public QObject {
public:
    HoverColor(QWidget* watched, QAbstractButton* button, QEvent::Type normalEvent,
               ColorValue normal, QEvent::Type hoverEvent, ColorValue hover)
        : QObject(watched), button_(button), normalEvent_(normalEvent), normal_(normal),
          hoverEvent_(hoverEvent), hover_(hover) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A button being destroyed is a button no more (the pointer events its hiding sends
        // come while its window goes): it takes no colour.
        auto* button = qobject_cast<QAbstractButton*>(button_.data());
        if (button && event->type() == normalEvent_) {
            applyBackColor(button, normal_);
        } else if (button && event->type() == hoverEvent_) {
            applyBackColor(button, hover_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> button_; // no downcast of an object being destroyed
    QEvent::Type normalEvent_;
    ColorValue normal_;
    QEvent::Type hoverEvent_;
    ColorValue hover_;
};

} // namespace

void InstallButtonHover(QAbstractButton* button, ColorValue normal, ColorValue hover) {
    if (!button) {
        return;
    }
    applyBackColor(button, normal);
    new HoverColor(button, button, QEvent::Leave, normal, QEvent::Enter, hover);
}

void ResetButtonColorOverPanel(QWidget* panel, QAbstractButton* button, ColorValue normal) {
    if (!panel || !button) {
        return;
    }
    panel->setMouseTracking(true);
    new HoverColor(panel, button, QEvent::MouseMove, normal, QEvent::None, normal);
}

} // namespace vx
