// MAP.DAT from the map source: the step of building a world that reads
// MAPDATA.DAT and writes the 616 cells.
#pragma once

#include "files/country_record.hpp"

namespace duke {

// Writes MAP.DAT from MAPDATA.DAT in the current directory; every file
// failure ends the program through the failure check.
void buildMap(const CountryTable& countries);

}  // namespace duke
