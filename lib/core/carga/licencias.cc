/*
 * Keeps one process-wide list of licence entries and hands it out by reference in the order they
 * were registered. The list is a function-local static, so whichever function is called first
 * creates it. The entries for shipped assets are absent until registrarLicenciasDeAssets has run,
 * so that call must come before the list is shown.
 */
#include "core/carga/licencias.h"

namespace zavilo {
namespace {

std::vector<EntradaDeLicencia>& registro() {
  static std::vector<EntradaDeLicencia> entradas;
  return entradas;
}

constexpr const char* kTwemoji =
    "Los stickers del pack semilla de Zavilo derivan de Twemoji.\n\n"
    "Copyright 2019 Twitter, Inc and other contributors; copyright 2024 jdecked and other contributors.\n\n"
    "Gráficos licenciados bajo Creative Commons Attribution 4.0 International (CC-BY 4.0):\n"
    "https://creativecommons.org/licenses/by/4.0/\n\n"
    // A web address in the text runs to the next blank, so none is followed by punctuation.
    "Fuente: https://github.com/jdecked/twemoji\n"
    "Continúa a https://github.com/twitter/twemoji\n"
    "Los gráficos se tomaron del paquete @iconify-json/twemoji 1.2.5, que los publica bajo la misma licencia.\n\n"
    "MODIFICACIONES (la licencia obliga a declararlas): se seleccionaron 24 de los ~3.600 gráficos del set y se "
    "rasterizaron de SVG a PNG de 512x512 con transparencia. No se alteró el dibujo de ninguno.\n\n"
    "Nota: el archivo LICENSE del repositorio es MIT y cubre el CÓDIGO de Twemoji, no el arte. El arte es CC-BY 4.0.";

}  // namespace

// The reference follows the live list: a later registrarLicencia shows through it, but may also
// move the entries and so invalidate iterators held over them.
const std::vector<EntradaDeLicencia>& licenciasRegistradas() { return registro(); }

void registrarLicencia(EntradaDeLicencia entrada) { registro().push_back(std::move(entrada)); }

void registrarLicenciasDeAssets() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  registrarLicencia({"Twemoji (stickers de Zavilo)", kTwemoji});
}

}  // namespace zavilo
