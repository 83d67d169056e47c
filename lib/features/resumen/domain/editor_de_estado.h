#pragma once
// The rules of the availability status editor, without GTK: whether a name
// may be saved, the colour kept as HSV beside its "#RRGGBB" code (a typed
// grey keeps the wheel's hue), the brightness slider's range, the swatches,
// the preview's texts and what a save sends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/zavilo_colors.h"
#include "features/tableros/domain/rueda_de_color.h"
#include "features/workspace/domain/models/availability.h"

namespace zavilo {

// "Escribí un nombre." for a blank name, "Ese nombre ya existe." when an
// option other than the edited one has that name in any letter case (the
// built-in ones too); none when the name may be saved.
std::optional<std::string> validarNombreDeEstado(std::string_view texto, const std::vector<AvailabilityOption>& opciones,
                                                 std::optional<std::string_view> editadoId);
// "Usá el formato #RRGGBB." unless the text is a colour code.
std::optional<std::string> validarCodigoDeColor(std::string_view texto);

// The editor's current colour.
class ColorDelEstado {
 public:
  // The edited option's colour; without one, or when it does not parse, the
  // theme's accent at full brightness.
  static ColorDelEstado inicial(const std::optional<AvailabilityOption>& opcion, Argb acento);

  const Hsv& hsv() const { return hsv_; }
  Argb argb() const { return hsvARgb(hsv_); }
  std::string codigo() const { return colorToHex(argb()); }

  // A colour chosen on the wheel, on a swatch or with the slider.
  void poner(const Hsv& color) { hsv_ = color; }
  // A code the user typed: true when it is one and the colour changed to it.
  // A grey keeps the previous hue, so the wheel keeps its angle.
  bool alEscribirCodigo(std::string_view texto);

  static constexpr double kBrilloMinimo = 0.1;
  // The slider's position: the colour's value within 0.1..1 (a darker typed
  // colour keeps its own value until the slider moves).
  double brillo() const;
  // The colour at another brightness, never below 0.1.
  Hsv conBrillo(double valor) const;

 private:
  explicit ColorDelEstado(Hsv hsv) : hsv_(hsv) {}
  Hsv hsv_;
};

// The seven swatches: the palette's green, blue, red, orange, magenta and
// yellow, then the theme's muted text colour.
std::vector<Argb> muestrasDeEstado(const ZaviloColors& colores);

// "Brillo <v> por ciento", v the value in percent to the nearest integer.
std::string textoDeBrillo(double valor);

// What the preview card reads: the user's name ("Vos" without an own entry),
// the status name under it ("Nombre del estado" while blank) and the one
// label assistive technologies read.
struct TextosDeMuestra {
  std::string miNombre;
  std::string estado;
  std::string accesible;
};
TextosDeMuestra textosDeMuestra(const std::optional<AvailabilityPerson>& yo, std::string_view nombre,
                                std::string_view codigo);

// What a save sends: the trimmed name and the trimmed code in upper case.
struct EstadoAGuardar {
  std::string nombre;
  std::string color;
};
EstadoAGuardar estadoAGuardar(std::string_view nombre, std::string_view codigo);

}  // namespace zavilo
