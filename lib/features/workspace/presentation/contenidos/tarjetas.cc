/*
 * Supplies the wording, icons and layout choices of the file, link, contact and location cards.
 * For files, the name alone picks the way of opening, and the spoken label follows that choice so
 * that its verb matches what a tap does. For links, the site comes from the preview when it has a
 * domain and is otherwise parsed from the address with GLib.
 */
#include "features/workspace/presentation/contenidos/tarjetas.h"

#include <glib.h>

#include <memory>

namespace zavilo::contenidos {

IconoDeTipo iconoDeTipo(ClaseDeArchivo clase) {
  switch (clase) {
    case ClaseDeArchivo::pdf: return {"x-office-document-symbolic", ColorDeIcono::rojo};
    case ClaseDeArchivo::imagen: return {"image-x-generic-symbolic", ColorDeIcono::magenta};
    case ClaseDeArchivo::video: return {"video-x-generic-symbolic", ColorDeIcono::magenta};
    case ClaseDeArchivo::audio: return {"audio-x-generic-symbolic", ColorDeIcono::magenta};
    case ClaseDeArchivo::documento: return {"x-office-document-symbolic", ColorDeIcono::azul};
    case ClaseDeArchivo::hoja: return {"x-office-spreadsheet-symbolic", ColorDeIcono::verde};
    case ClaseDeArchivo::presentacion: return {"x-office-presentation-symbolic", ColorDeIcono::naranja};
    case ClaseDeArchivo::texto: return {"text-x-generic-symbolic", ColorDeIcono::apagado};
    case ClaseDeArchivo::comprimido: return {"package-x-generic-symbolic", ColorDeIcono::amarillo};
    case ClaseDeArchivo::codigo: return {"utilities-terminal-symbolic", ColorDeIcono::apagado};
    case ClaseDeArchivo::otro: break;
  }
  // Reached by the class otro and by a value outside the enum.
  return {"text-x-generic-symbolic", ColorDeIcono::acento};
}

std::string nombreDeTarjeta(std::string_view nombre) {
  return nombre.empty() ? "Archivo adjunto" : std::string(nombre);
}

AperturaDeArchivo aperturaDe(std::string_view nombre) {
  if (esPdf(nombre)) return AperturaDeArchivo::visorPdf;
  if (esFotoVisible(nombre)) return AperturaDeArchivo::visorDeImagen;
  return AperturaDeArchivo::appDelSistema;
}

std::string etiquetaDeTarjeta(std::string_view nombre) {
  // Both built-in viewers read as "Ver"; only the system app reads as "Abrir".
  const bool ver = aperturaDe(nombre) != AperturaDeArchivo::appDelSistema;
  return (ver ? "Ver " : "Abrir ") + nombreDeTarjeta(nombre);
}

std::string dominioDeEnlace(std::string_view url) {
  // The pointer owns the parsed GUri and releases it on every return; a failed parse leaves it
  // null, and the deleter is then not called.
  std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(
      g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, nullptr), &g_uri_unref);
  // An address can parse and still have no host, as "mailto:" ones do.
  if (!uri || !g_uri_get_host(uri.get())) return "";
  std::string host = g_uri_get_host(uri.get());
  if (host.rfind("www.", 0) == 0) host.erase(0, 4);
  return host;
}

FormaDeVistaPrevia formaDe(const VistaPrevia& vista) {
  if (!vista.urlDeImagen()) return FormaDeVistaPrevia::sinImagen;
  // A proportion of 1.0 gives the thumbnail and 1.8 the cover; an unknown proportion also gives
  // the cover.
  if (vista.proporcion && *vista.proporcion < 1.3) return FormaDeVistaPrevia::miniatura;
  return FormaDeVistaPrevia::portada;
}

std::string sitioDe(const VistaPrevia& vista, std::string_view url) {
  return vista.dominio.empty() ? dominioDeEnlace(url) : vista.dominio;
}

std::string etiquetaDeContacto(const ContactoCompartido& contacto) {
  std::string texto = "Contacto: " + contacto.name;
  if (auto detalle = contacto.detalle()) texto += ", " + *detalle;
  return texto;
}

std::string tituloDeUbicacion(const Ubicacion& u) { return u.address.value_or("Ubicación"); }

// The precision is added after a middle dot only when there is one.
std::string detalleDeUbicacion(const Ubicacion& u) {
  std::string texto = u.coordenadas();
  if (auto precision = u.precisionLegible()) texto += " · " + *precision;
  return texto;
}

std::string etiquetaDeUbicacion(const Ubicacion& u) {
  // Without an address the label speaks the coordinates, unlike the title, which falls back to a
  // fixed word.
  return "Ubicación: " + u.address.value_or(u.coordenadas()) + ". Tocá para abrirla en el mapa";
}

}  // namespace zavilo::contenidos
