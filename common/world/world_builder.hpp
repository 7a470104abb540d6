// The fixed sequence that creates every game file but GLOB.DAT and reports
// its progress on the screen.
#pragma once

namespace duke {

class Screen;

enum class WorldBuildVariant { initializer, editor };

// Returns only when every file is complete and closed; any failure ends the
// program inside. The cursor must stand in column 1.
void buildWorld(Screen& screen, WorldBuildVariant variant);

}  // namespace duke
