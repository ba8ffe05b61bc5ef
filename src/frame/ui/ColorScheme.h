// The window "Screen Appearance Options" (ColorScheme): the user changes the colours and bold
// options of the main window item by item, each change shown on the main window at once; stores
// the scheme as the default in the settings file, or brings the stored default back. There is
// no cancel: changes stay until the program ends unless stored with "&Set as Default".
#pragma once

#include "engine/UiService.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class ColorScheme : public QDialog {
public:
    // Loading: the swatches and bold boxes from the analysis state, the window sized to its
    // rows and centred on the screen.
    ColorScheme();

    // The resting and hover colours of the colour buttons and their frames.
    static constexpr ColorValue NormalButtonColor = 14479600; // RGB 240, 240, 220
    static constexpr ColorValue HoverButtonColor = 13493990;  // RGB 230, 230, 205

    // The commands of the menu bar.
    void mnu_Done_Click();
    void mnu_SetDefault_Click();
    void mnu_UseDefault_Click();
    void mnu_Help_Click();
    // A click on the colour button of item i (0, 1, 2, 3, 4, 7, 8, 9).
    void cmdSetColor_Click(int i);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chk_Bold_Click(int j, bool checked);
    void showSwatches();

    bool IsLoading = false;
    ColorValue lastChosen_ = 0; // the chooser starts from the last colour chosen here
    std::array<QPushButton*, 10> buttons_{};
    std::array<QLabel*, 10> swatches_{};
    std::array<QCheckBox*, 12> checks_{};
    std::array<QFrame*, 12> frames_{};
    QLineEdit* txt_Focus = nullptr;
};

// The window's single instance, created (and loaded) on first use; released when it closes.
ColorScheme* ColorSchemeInstance();

// Shows the window modally; returns when it has closed.
void ShowColorScheme();

} // namespace vx
