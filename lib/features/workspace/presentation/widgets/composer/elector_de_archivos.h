#pragma once
// The desktop's own open-file dialog (the file-chooser plugin's) for the
// composer's attachments and the controller's picture picks: one file (or
// several, for the work log), read without its data, as name, size and path. A process-wide replaceable
// function, so tests stand in for it.

#include <functional>
#include <optional>
#include <vector>

#include "core/runtime/task.h"
#include "features/workspace/presentation/composer/adjuntos_del_compositor.h"
#include "features/workspace/presentation/controllers/elector_de_imagenes.h"

namespace zavilo {

// Which files the dialog lets the user choose.
enum class FiltroDeArchivos { cualquiera, fotosYVideos, audio, imagenes };

using ElegirArchivo = std::function<Task<std::optional<ArchivoAdjunto>>(FiltroDeArchivos filtro)>;
// By default the desktop's dialog over the application's window; none when
// cancelled or without the plugin (logged).
ElegirArchivo& elegirArchivo();

using ElegirArchivos = std::function<Task<std::vector<ArchivoAdjunto>>(FiltroDeArchivos filtro)>;
// Several files at once, in the dialog's order; by default the desktop's
// dialog; empty when cancelled or without the plugin (logged). Files that
// cannot be read are left out.
ElegirArchivos& elegirArchivos();

// A local file's name and size; none when it cannot be read.
std::optional<ArchivoAdjunto> archivoEn(const std::string& path);

// The controller's picker on the desktop: `elegirArchivo` offering pictures (a picture from the camera
// is not offered here: none). The picture comes as the file is; the size and
// quality a pick asks for are not applied.
class ElectorNativo : public ElectorDeImagenes {
 public:
  Task<std::optional<ArchivoElegido>> elegirImagen(PedidoDeEleccion pedido) override;
  Task<std::optional<ArchivoElegido>> elegirArchivo(std::vector<std::string> extensiones) override;
};

}  // namespace zavilo
