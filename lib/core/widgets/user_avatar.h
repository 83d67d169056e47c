#pragma once
// The one round avatar of a person or a group, wherever somebody is shown.
// It draws, by preference, an SVG picture, a photo over the fallback circle
// until the photo arrives, or the fallback circle alone: a letter on a
// gradient picked from the letter, or an icon on a tinted circle. An optional
// status ring (availability) never makes it larger than 2 x radius.

#include <optional>
#include <string>
#include <string_view>

#include <gtkmm/overlay.h>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

// What an avatar shows; see the header comment.
struct OpcionesDeAvatar {
  std::optional<std::string> imageUrl;  // absolute (callers use ApiConfig::mediaUrl)
  std::optional<std::string> letter;
  std::optional<std::string> icon;      // icon name; a person when none
  double radius = 20;
  std::optional<Argb> statusColor;
  std::optional<Argb> backgroundColor;
  std::optional<Argb> foregroundColor;
  AlmacenDeImagenes* almacen = nullptr;  // where the picture is kept; none: the icon store
};

// The fallback circle: the letter on its gradient, or the icon on its tint.
class RespaldoDeAvatar : public Lienzo {
 public:
  RespaldoDeAvatar(OpcionesDeAvatar opciones, double radio);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void pintarLetra(const Cairo::RefPtr<Cairo::Context>& cr, Argb superficie);
  void pintarIcono(const Cairo::RefPtr<Cairo::Context>& cr, Argb acento);

  OpcionesDeAvatar opciones_;
  double radio_;
};

// A photo drawn in a circle over its fallback view, which shows until the
// photo's first frame arrives and again when a shown photo fails. A photo
// already decoded in memory shows at once, without the fallback.
class FotoSobreRespaldo : public Gtk::Overlay {
 public:
  FotoSobreRespaldo(ImagenDeRed::Opciones foto, double radio, Gtk::Widget& respaldo, std::optional<Argb> fondo);

  // Another photo (or the same one): a different URL or size shows the
  // fallback again until the new photo arrives.
  void ponerFoto(ImagenDeRed::Opciones foto);
  bool mostrandoFoto() const { return mostrandoFoto_; }

 private:
  void alLlegar();
  void alFallar();
  void actualizar();

  class Circulo;
  Circulo* foto_;
  Gtk::Widget& respaldo_;
  std::string url_;
  int ancho_ = 0;
  bool mostrandoFoto_ = false;
};

class UserAvatar : public Gtk::Overlay {
 public:
  explicit UserAvatar(OpcionesDeAvatar opciones);

  // A person's avatar by display name: the upper-cased first grapheme of the
  // trimmed name, "?" for a blank one; it always has a letter.
  static OpcionesDeAvatar fromName(std::string_view nombre, OpcionesDeAvatar opciones = {});

  const OpcionesDeAvatar& opciones() const { return opciones_; }
  // Shows new options; an unchanged photo keeps showing without a flash.
  void actualizar(OpcionesDeAvatar opciones);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;
  // The content, then the status ring over it.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void construir();

  OpcionesDeAvatar opciones_;
  Gtk::Widget* contenido_ = nullptr;
};

// A person's avatar by name: the photo at `foto` (an absolute address) over
// the name's letter. Managed.
UserAvatar& avatarDeNombre(const std::string& nombre, double radio, std::optional<std::string> foto = std::nullopt);

// A symbolic icon of the theme drawn at `tamano` pixels in one colour; null
// when the theme cannot draw it.
Glib::RefPtr<Gdk::Pixbuf> iconoTenido(const std::string& nombre, int tamano, Argb tinta);

}  // namespace zavilo
