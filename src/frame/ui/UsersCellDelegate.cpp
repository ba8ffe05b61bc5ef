#include "frame/ui/UsersCellDelegate.h"

#include "frame/ui/EntryFilter.h"
#include "frame/ui/NumberControls.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace vx {

void UsersCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    if (const auto* typed = qobject_cast<const QLineEdit*>(editor)) {
        WriteUsersCellText(model, index, typed->text());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

bool UsersCellDelegate::eventFilter(QObject* editor, QEvent* event) {
    // The item view's delegate commits and closes an editor whose window loses the focus (the
    // help viewer coming to the front): the half-typed number would be taken as it stands and
    // the next key would start a new one.
    if (event->type() == QEvent::FocusOut &&
        entry::isFocusMoveOutsideWindow(static_cast<const QFocusEvent*>(event)->reason())) {
        return false;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace vx
