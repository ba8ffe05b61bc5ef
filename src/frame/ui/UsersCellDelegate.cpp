#include "frame/ui/UsersCellDelegate.h"

#include "frame/ui/NumberControls.h"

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

} // namespace vx
