// Connects the report module's ports to the program's windows: the preview window's document
// (loading the window hidden), the program's printer with its chooser and its paper (on which
// every job lays out its document), the printing of the pages (in full-page mode while the job
// runs; the printer's page layout is put back when it ends), the print set-up window's font sample,
// and yields that repaint and lay out the windows and take no user input (nor any other posted
// event) while a job runs, the report plot surface, and the uncertainty worksheet's print commands
// to their driver.
#pragma once

namespace vx {

void ConnectReportPorts();

} // namespace vx
