#pragma once
// The texts and shapes of the document card, the link preview card, the
// contact body and the location body, decided without GTK.

#include <optional>
#include <string>
#include <string_view>

#include "core/media/extension_de_archivo.h"
#include "core/media/vistas_previas.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo::contenidos {

// The type icon of a file class: an icon name and a colour role of the theme.
enum class ColorDeIcono { rojo, magenta, azul, verde, naranja, amarillo, apagado, acento };
struct IconoDeTipo {
  const char* icono;
  ColorDeIcono color;
  bool operator==(const IconoDeTipo&) const = default;
};
IconoDeTipo iconoDeTipo(ClaseDeArchivo clase);

// The card's name ("Archivo adjunto" when empty) and its spoken label:
// "Ver " for PDF files and visible photos, else "Abrir ".
std::string nombreDeTarjeta(std::string_view nombre);
std::string etiquetaDeTarjeta(std::string_view nombre);
// How a usable card opens its file.
enum class AperturaDeArchivo { visorPdf, visorDeImagen, appDelSistema };
AperturaDeArchivo aperturaDe(std::string_view nombre);

// The link preview's site: the host without a leading "www."; empty when the
// address does not parse.
std::string dominioDeEnlace(std::string_view url);
// How the preview card lays out its picture.
enum class FormaDeVistaPrevia { sinImagen, miniatura, portada };
FormaDeVistaPrevia formaDe(const VistaPrevia& vista);
// The site line: the preview's domain, else the link's own.
std::string sitioDe(const VistaPrevia& vista, std::string_view url);

// "Contacto: <name>[, <detail>]".
std::string etiquetaDeContacto(const ContactoCompartido& contacto);

// The location body's title ("Ubicación" without an address), its second
// line and its spoken label.
std::string tituloDeUbicacion(const Ubicacion& ubicacion);
std::string detalleDeUbicacion(const Ubicacion& ubicacion);
std::string etiquetaDeUbicacion(const Ubicacion& ubicacion);

}  // namespace zavilo::contenidos
