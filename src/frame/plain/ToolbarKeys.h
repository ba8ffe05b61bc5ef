// The toolbar vocabulary shared by the picture list, the three toolbars and their click
// handlers: every picture carries a text key, a toolbar button carries the key of its picture,
// and a click handler chooses its action by the key of the clicked button (keys compare
// exactly, case included: "OK", "saveAs").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The three windows with a toolbar: the main window (tb_Main), the measurement process
// uncertainty worksheet (tb_Sigma) and the tolerance offset worksheet (tb_Offset).
enum class ToolbarKind { Main, Uncertainty, Offset };

struct ToolbarImageEntry {
    const char* key;
    const char* pictureName; // the picture's name, also the name of its resource file
    const char* mainTip;     // tooltips; empty where the toolbar does not show the picture
    const char* uncertaintyTip;
    const char* offsetTip;
};

inline constexpr int kToolbarImageCount = 34;

// The pictures in list order: entry 0 is picture 1 ("exit"), entry 33 picture 34
// ("calculator").
const std::array<ToolbarImageEntry, kToolbarImageCount>& ToolbarImageTable();

// The tooltip (and button description) of a key on a toolbar; empty when it has none.
std::string ToolbarTooltip(ToolbarKind kind, std::string_view key);

// The buttons of a toolbar from left to right: keys, with an empty text for each separator.
const std::vector<std::string>& ToolbarButtonOrder(ToolbarKind kind);

} // namespace vx
