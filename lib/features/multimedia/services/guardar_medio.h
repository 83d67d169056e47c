#pragma once
// Saving a message's media to the computer: where to put it (the save
// dialog, or the Downloads folder when there is none), the download with
// its progress in the URL's download state, the write, and the toasts that
// report it, with "Abrir" on success and "Reintentar" on failure.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "features/multimedia/services/avisador.h"
#include "features/multimedia/services/descargas.h"

namespace zavilo {

// Where a file was written.
struct Guardado {
  enum class Lugar { carpeta };
  Lugar lugar = Lugar::carpeta;
  std::filesystem::path ruta;
};

// Gives the file's bytes when the saving path asks for them.
using BajarParaGuardar = std::function<Task<std::vector<std::uint8_t>>()>;

// The replaceable steps of saving; tests and the screens put theirs here.
struct GuardarMedio {
  // Places and writes the file; none when the user cancelled.
  std::function<Task<std::optional<Guardado>>(std::string nombre, BajarParaGuardar bajar)> guardar;
  // Opens a "file://" URI in the desktop's default application.
  std::function<bool(const std::string& uri)> abrirConElSistema;
  // The save dialog with a proposed name: the chosen path, or none when
  // cancelled; throws when no dialog can be shown.
  std::function<Task<std::optional<std::filesystem::path>>(std::string nombre)> dialogoGuardarComo;
  // The user's Downloads folder, or none.
  std::function<std::optional<std::filesystem::path>()> carpetaDeDescargas;

  static GuardarMedio& actual();
};

// Asks for a place for `nombre` made safe (`nombreSeguro`), downloads,
// writes (to a temporary name, flushed, then renamed). Throws FalloDeDescarga "No se pudo abrir el diálogo para elegir
// dónde guardarlo" and "No se pudo escribir en esa carpeta", and what
// `bajar` throws.
Task<std::optional<Guardado>> guardarEnDispositivo(std::string nombre, BajarParaGuardar bajar);

// Saves the file of `url` under the proposed `nombre`; none when nothing
// was saved (cancelled, failed, or this URL already being saved).
Task<std::optional<Guardado>> guardarMedio(Avisador& avisos, std::string nombre, std::string url,
                                           bool avisarInicio = false);

// Opens a saved file; a toast says where it is when nothing opened it.
void abrirGuardado(Avisador& avisos, const std::filesystem::path& ruta);

}  // namespace zavilo
