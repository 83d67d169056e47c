/*
 * Checks what the user types in the editor and turns it into what is shown and saved. Names are
 * trimmed before they are judged or sent, so blanks at the ends neither pass as a name nor hide a
 * duplicate. The colour lives as HSV in ColorDelEstado and its code is derived from that; typed
 * codes enter through alEscribirCodigo, other choices through poner.
 */
#include "features/resumen/domain/editor_de_estado.h"

#include <algorithm>
#include <cmath>

#include <glib.h>

#include "core/utils/utf16.h"

namespace zavilo {

std::optional<std::string> validarNombreDeEstado(std::string_view texto, const std::vector<AvailabilityOption>& opciones,
                                                 std::optional<std::string_view> editadoId) {
  const std::string_view nombre = trim(texto);
  if (nombre.empty()) return "Escribí un nombre.";
  const std::string buscado = enMinusculas(nombre);
  for (const AvailabilityOption& opcion : opciones) {
    // Skipping the edited option lets it keep its own name or change only its letter case.
    if (editadoId && opcion.id == *editadoId) continue;
    if (enMinusculas(opcion.name) == buscado) return "Ese nombre ya existe.";
  }
  return std::nullopt;
}

std::optional<std::string> validarCodigoDeColor(std::string_view texto) {
  if (colorFromHex(texto)) return std::nullopt;
  return "Usá el formato #RRGGBB.";
}

ColorDelEstado ColorDelEstado::inicial(const std::optional<AvailabilityOption>& opcion, Argb acento) {
  if (opcion) {
    if (std::optional<Argb> propio = colorFromHex(opcion->color)) return ColorDelEstado(rgbAHsv(*propio));
  }
  Hsv color = rgbAHsv(acento);
  color.value = 1;
  return ColorDelEstado(color);
}

bool ColorDelEstado::alEscribirCodigo(std::string_view texto) {
  const std::optional<Argb> leido = colorFromHex(texto);
  if (!leido) return false;
  Hsv nuevo = rgbAHsv(*leido);
  // A colour without saturation has no hue of its own: #808080 typed over hue 200 keeps 200.
  if (nuevo.saturation == 0) nuevo.hue = hsv_.hue;
  hsv_ = nuevo;
  return true;
}

double ColorDelEstado::brillo() const { return std::clamp(hsv_.value, kBrilloMinimo, 1.0); }

Hsv ColorDelEstado::conBrillo(double valor) const {
  // Works on a copy; the stored colour stays as it is until the result is given to poner.
  Hsv color = hsv_;
  color.value = std::clamp(valor, kBrilloMinimo, 1.0);
  return color;
}

std::vector<Argb> muestrasDeEstado(const ZaviloColors& colores) {
  return {0xFF53F745, 0xFF45ACF7, 0xFFF74553, 0xFFF79045, 0xFFEA45F7, 0xFFFDF52A, colores.inkMuted};
}

std::string textoDeBrillo(double valor) {
  return "Brillo " + std::to_string(std::lround(valor * 100)) + " por ciento";
}

TextosDeMuestra textosDeMuestra(const std::optional<AvailabilityPerson>& yo, std::string_view nombre,
                                std::string_view codigo) {
  const std::string miNombre = yo ? yo->name : "Vos";
  const std::string recortado(trim(nombre));
  return {miNombre, recortado.empty() ? "Nombre del estado" : recortado,
          "Así se va a ver: " + miNombre + ", " + (recortado.empty() ? "estado sin nombre" : recortado) + ", color " +
              std::string(codigo)};
}

EstadoAGuardar estadoAGuardar(std::string_view nombre, std::string_view codigo) {
  // The explicit size ends the copy at the trimmed text, with no terminator needed. GLib allocates
  // the result, so it is freed once the std::string below has its own copy.
  gchar* mayusculas = g_ascii_strup(trim(codigo).data(), static_cast<gssize>(trim(codigo).size()));
  EstadoAGuardar estado{std::string(trim(nombre)), mayusculas};
  g_free(mayusculas);
  return estado;
}

}  // namespace zavilo
