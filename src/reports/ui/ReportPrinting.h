// Connects the report module's ports to the program's windows: the preview window's document
// (loading the window hidden), the program's printer with its chooser, the printing of the
// pages, and yields that repaint without taking user input.
#pragma once

namespace vx {

void ConnectReportPorts();

} // namespace vx
