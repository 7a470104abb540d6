// Text for a person on a Windows console (usage, messages, dukeview's
// results): written as its characters (WriteConsoleW), whatever the code
// page. The colour sequences dukeview draws the map with (ESC [ n m) are
// taken by the console itself where it has VT processing, switched on for
// the run when it is off; a console without it is given the colours as its
// own colour attributes instead.
#pragma once

#include <string_view>

namespace duke::platform::win32 {

// The text on the console; false with the system's error when the console
// did not take all of it.
[[nodiscard]] bool writeConsoleText(void* console, std::wstring_view text, unsigned long& error);

// What a console without VT processing is given: the text between the
// colour sequences, each sequence as the console's colour attributes (the
// foreground colours 30-37 and 90-97, 39 and 0 back to the colours found).
// The colours found are put back at the end.
[[nodiscard]] bool writeWithAttributes(void* console, std::wstring_view text, unsigned long& error);

// True when the console takes VT sequences: already, or switched on now for
// the rest of the run (restoreConsole, an exit or a console event puts the
// mode back as found).
[[nodiscard]] bool takesVirtualTerminal(void* console);

}  // namespace duke::platform::win32
