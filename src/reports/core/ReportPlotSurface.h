// The report plot surface picPlot: one off-screen picture, 6996 twips wide, whose height the
// plot sections set (6000 twips for the SU and MTE plots, 12000 for the process error plot),
// drawn by the plot renderer through its drawing surface and placed on the page at its own
// size. One surface serves every plot in turn; its picture is the last plot drawn.
//
// The report windows connect the image surface (reports/ui/ReportPlotImage.h); tests connect a
// recording one.
#pragma once

#include "plots/plain/DrawingSurface.h"
#include "reports/core/ReportDocument.h"

#include <memory>

namespace vx {

inline constexpr double kReportPlotWidth = 6996; // twips

class ReportPlotSurface {
public:
    virtual ~ReportPlotSurface() = default;
    // A new size in twips; the picture is cleared.
    virtual void SetSize(double widthTwips, double heightTwips) = 0;
    virtual double Width() const = 0; // twips
    virtual double Height() const = 0;
    // The surface the renderer draws on.
    virtual DrawingSurface& Surface() = 0;
    // The picture as drawn so far, with its size in twips.
    virtual std::shared_ptr<const ReportPicture> Picture() = 0;
};

// The surface in use (none until the windows connect one: the plot sections then write their
// captions alone).
ReportPlotSurface* reportPlotSurface();
// Connects a surface (nullptr: none). The caller keeps it alive while it is connected.
void SetReportPlotSurface(ReportPlotSurface* surface);

} // namespace vx
