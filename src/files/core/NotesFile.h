// The notes file: a rich-text file beside each analysis file, named after it with ".rtf", which
// every window's Notes command opens in the desktop's program for rich text. The program never
// reads the notes itself.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Opens the notes of the current analysis, creating an empty notes file when there is none.
// An analysis without an analysis file name (untitled, or a name of another extension) is
// first given one: the user is asked, then chooses the name in a save dialog that asks before
// an existing file is chosen; the analysis takes that name (with ".qvz") and the caption shows
// it, but nothing is saved. Failures to create or open the notes show no message.
void OpenNotesFile(AnalysisState& s);

} // namespace vx
