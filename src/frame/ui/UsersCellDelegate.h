// The editor of a grid whose cells take the user's typing (the correlation and data entry
// worksheets): a text typed into a cell is committed as the user's (CellTextIsUsers,
// frame/ui/NumberControls.h) in the same change of the cell as the text itself, so that the
// grid's change handler reads it as typed. A text typed again as the cell shows it is a change
// too: the cell's text becomes the user's.
#pragma once

#include <QStyledItemDelegate>

namespace vx {

class UsersCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

} // namespace vx
