#pragma once
// The wallpaper behind the open chat's column: the chat's own (or the one
// set for every chat), as a picture covering the column through the icon
// store, a colour key, or the theme's default. The screen puts the column
// on top with `ponerContenido`; the wallpaper follows the controller.

#include <memory>
#include <string>

#include <gtkmm/overlay.h>

#include "core/runtime/notifier.h"
#include "core/utils/zavilo_colors.h"
#include "features/workspace/presentation/barras_del_chat/reglas_de_barras.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class AlmacenDeImagenes;
class ImagenDeRed;
class WorkspaceController;

class FondoDelChat : public Gtk::Overlay {
 public:
  // `almacen`: the picture store of image wallpapers; none: the icon store.
  explicit FondoDelChat(WorkspaceController& controller, AlmacenDeImagenes* almacen = nullptr);
  ~FondoDelChat() override;

  // The chat column, drawn over the wallpaper.
  void ponerContenido(Gtk::Widget& contenido);

  // What is painted now: the picture's address, or the plain colour.
  const barras::Fondo& fondo() const { return fondo_; }
  Argb colorPintado() const;
  ImagenDeRed* imagen() const { return imagen_; }

 private:
  void seguirAlControlador();
  void mostrarImagen();

  WorkspaceController& controller_;
  AlmacenDeImagenes* almacen_;
  Lienzo lienzo_;
  ImagenDeRed* imagen_ = nullptr;
  barras::Fondo fondo_;
  int anchoDeImagen_ = 0;
  int altoDeImagen_ = 0;
  ScopedConnection escucha_;
};

}  // namespace zavilo
