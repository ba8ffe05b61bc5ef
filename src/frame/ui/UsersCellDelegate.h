// The editor of a grid whose cells take the user's typing (the correlation and data entry
// worksheets): a text typed into a cell is committed as the user's (CellTextIsUsers,
// frame/ui/NumberControls.h) in the same change of the cell as the text itself, so that the
// grid's change handler reads it as typed. A text typed again as the cell shows it is a change
// too: the cell's text becomes the user's. A cell being typed in stays so while the focus is
// outside its window (help, a message, a menu, another window): its text, caret and selection
// stay, and the next key goes on with what was typed, as in a text box; only a focus move inside
// the window, or a command that ends the edit, commits it.
#pragma once

#include <QStyledItemDelegate>

namespace vx {

class UsersCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

} // namespace vx
