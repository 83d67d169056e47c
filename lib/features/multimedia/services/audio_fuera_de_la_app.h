#pragma once
// Where a voice note goes when the application cannot play it itself: its
// file is opened with the system's default application. Only a file inside
// the application's own folders is handed over, and only when the system
// takes it for audio or video, so nothing received from others is launched as
// a program.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/runtime/task.h"
#include "features/multimedia/services/directorios_propios.h"

namespace zavilo {

// Opens a "file://" URI with the system's default application; false when the
// system could not.
using AbrirConElSistema = std::function<bool(const std::string& fileUri)>;

// The process-wide opener: the desktop's default application for the file's
// type once the application connects its URL-launcher plugin (until then it
// opens nothing); tests put a recorder in its place.
AbrirConElSistema& abrirConElSistema();

class AudioFueraDeLaApp {
 public:
  // The media cache's file for a media URL, or nothing when it has none.
  using CopiaEnCache = std::function<Task<std::optional<std::filesystem::path>>(std::string url)>;

  // Without `copiaEnCache` only the note's local file can be opened.
  explicit AudioFueraDeLaApp(DirectoriosPropios propios, CopiaEnCache copiaEnCache = {});

  // Opens `localPath` when that file is ours, else the media cache's copy of
  // `url`, and yields false: the note was handed over, not played. Throws
  // std::runtime_error "No se pudo bajar el audio" when there is no file and
  // "No se pudo abrir el audio" when the system did not open it.
  Task<bool> abrir(std::string url, std::optional<std::string> localPath);

 private:
  Task<std::optional<std::filesystem::path>> archivoDe(std::string url, std::optional<std::string> localPath);

  DirectoriosPropios propios_;
  CopiaEnCache copiaEnCache_;
};

}  // namespace zavilo
