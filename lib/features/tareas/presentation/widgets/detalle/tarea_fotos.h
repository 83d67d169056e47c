#pragma once
// The strip that shows a task's photos and collects new ones: thumbnails
// with their menu and viewer, and, when it may add, the buttons that take a
// picture from a file, the clipboard, the camera or a region of the screen.
// It stores nothing: new and removed photos go to the caller's callbacks,
// and a pending thumbnail stands in while a callback runs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/desktop/portapapeles.h"
#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

// The image of one attachment map ("bytes", else "mediaUrl", else "path"),
// decoded for `ancho` x `alto` and cropped to cover; a broken-image icon
// when it has none or it fails.
Gtk::Widget& imagenDeAdjunto(const Json& adjunto, int ancho, int alto);

class TareaFotos : public Gtk::Box {
 public:
  using Agregar = std::function<Task<bool>(std::vector<std::uint8_t> bytes, std::string nombre, std::string tipo)>;
  using Quitar = std::function<Task<bool>(Json foto)>;

  TareaFotos(std::vector<Json> fotos, Agregar onAgregar, Quitar onQuitar, bool compacta);

  // Adds a normalised image ("foto" unless `tipo` says "captura").
  Task<> agregar(ImagenPegada imagen, std::string tipo = "foto");

 private:
  void construir();
  Gtk::Widget& acciones();
  Gtk::Widget& miniatura(const Json& foto, int lado);
  Gtk::Widget& pendiente(const std::vector<std::uint8_t>& bytes, int lado);
  Task<> agregarBytes(std::vector<std::uint8_t> bytes, std::string tipo);
  Task<> elegir();
  Task<> pegar();
  Task<> camara();
  Task<> captura();
  Task<> quitar(Json foto);
  void ver(const Json& foto);
  Task<> menu(Json foto, Gtk::Widget& ancla);

  std::vector<Json> fotos_;
  Agregar onAgregar_;
  Quitar onQuitar_;
  bool compacta_;
  std::vector<std::vector<std::uint8_t>> pendientes_;
  Alive vida_;
};

}  // namespace zavilo
