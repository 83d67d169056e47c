#pragma once
// The texts of a running time, a media length and a file's weight that
// every screen shows, one way each.

#include <cstdint>
#include <string>

namespace zavilo {

// A running time "mm:ss" (a recording, a voice note's position): minutes with
// at least two digits; below zero reads "00:00". 65 gives "01:05", 6000
// gives "100:00".
std::string minutosYSegundos(std::int64_t segundos);

// A media length "m:ss", or "h:mm:ss" from an hour on; below zero reads
// "0:00". 65 gives "1:05", 3725 gives "1:02:05".
std::string duracionDeMedio(std::int64_t segundos);

// A file's weight: bytes / 1024 with one decimal and " KB", or that over
// 1024 and " MB" once it is above 1024; a point whatever the locale. 1536
// gives "1.5 KB", exactly 1048576 gives "1024.0 KB".
std::string formatoDePeso(std::int64_t bytes);

}  // namespace zavilo
