#pragma once
// The task sheet's photos: the message's photo while it stays and the ones
// added in the sheet, each a thumbnail with a remove button, then the
// button that picks a picture from the files. A picture pasted into the
// description arrives through `agregar`, as a picked one does.

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo::hoja_de_hito {

class FotosVista : public Gtk::Box {
 public:
  using Agregar = std::function<void(std::string bytes, std::string nombre, std::string tipo)>;
  using Quitar = std::function<void(const Json& foto)>;
  FotosVista(bool compacta, Agregar agregar, Quitar quitar);

  // Shows these photo maps ("mediaUrl" and/or "bytes", "name").
  void mostrar(const std::vector<Json>& fotos);
  // A picture that came from outside the strip (the clipboard).
  void agregar(std::string bytes, std::string nombre) { agregar_(std::move(bytes), std::move(nombre), "foto"); }

 private:
  Task<> elegir();

  bool compacta_;
  Agregar agregar_;
  Quitar quitar_;
  Gtk::Box fotos_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Alive vida_;
};

}  // namespace zavilo::hoja_de_hito
