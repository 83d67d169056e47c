#pragma once
// The desktop navigation rail: the three sections (chats with the unread
// badge, "Mi tablero", "Equipo" or "Estado"), then the fold toggle, settings
// and the profile. From 136 px wide it shows labels; narrower, icons with
// tooltips. The screen owns the width and the section; the rail reports taps.

#include "core/widgets/user_avatar.h"
#include "core/widgets/vistas_pequenas.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace zavilo {

class DesktopWorkspaceNavigation : public Gtk::Box {
 public:
  struct Acciones {
    std::function<void(int seccion)> alElegirSeccion;
    std::function<void()> alAlternar;
    std::function<void()> alConfigurar;
    std::function<void()> alPerfil;
  };
  struct Datos {
    double ancho = 64;
    int seccion = 0;
    int noLeidos = 0;
    bool equiposActivos = false;
    std::string nombreDePerfil;
    std::optional<std::string> fotoDePerfil;  // absolute address
    std::optional<Argb> colorDeDisponibilidad;
    bool operator==(const Datos&) const = default;
  };

  explicit DesktopWorkspaceNavigation(Acciones acciones);

  // Shows `datos`; the same data again changes nothing on screen.
  void mostrar(const Datos& datos);

 private:
  struct Fila {
    Gtk::Button* boton = nullptr;
    Gtk::Label* etiqueta = nullptr;
    Gtk::Box* caja = nullptr;
  };
  Fila& fila(Gtk::Box& destino, const std::string& clave, const std::string& icono, int tamanoDeIcono);
  void ponerRotulo(Fila& fila, const std::string& texto, bool expandido);

  Acciones acciones_;
  std::array<Fila, 3> destinos_;
  Fila alternar_, configurar_, perfil_;
  Gtk::Image* iconoAlternar_ = nullptr;
  InsigniaDeNoLeidos* insignia_ = nullptr;
  UserAvatar* avatarDePerfil_ = nullptr;
  std::optional<Datos> mostrados_;
};

}  // namespace zavilo
