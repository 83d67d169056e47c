/*
 * Finds web addresses in text, renders them as Pango markup and opens them through a replaceable
 * opener. piezasConLinks does the cutting and markupConLinks styles its pieces. Opening is a
 * separate path: abrirUrl parses the address again with esUrlAbrible before the opener sees it, so
 * it does not rely on where the address came from.
 */
#include "core/utils/links.h"

#include <cctype>
#include <memory>

#include <glib.h>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// The prefix must be lower case, since only the text's letters are lowered. The index must not
// exceed the text's size, or the subtraction would wrap.
bool empiezaSinMayusculas(std::string_view texto, std::size_t i, std::string_view prefijo) {
  if (texto.size() - i < prefijo.size()) return false;
  for (std::size_t k = 0; k < prefijo.size(); ++k) {
    // tolower is undefined for negative values, which bytes of non-ASCII text can be where char is
    // signed.
    if (std::tolower(static_cast<unsigned char>(texto[i + k])) != prefijo[k]) return false;
  }
  return true;
}

// The length of the scheme at i ("http://" or "https://") when an address
// starts there and at least one character follows it, else 0.
std::size_t esquemaEn(std::string_view texto, std::size_t i) {
  std::size_t largo = 0;
  if (empiezaSinMayusculas(texto, i, "https://")) largo = 8;
  else if (empiezaSinMayusculas(texto, i, "http://")) largo = 7;
  if (largo == 0 || i + largo >= texto.size() || whiteSpaceAt(texto, i + largo) != 0) return 0;
  return largo;
}

void sinAbridor(const std::string&) { debugLog("[links] ", "no hay con qué abrir enlaces"); }

AbridorDeLinks& abridor() {
  // Built on first use, so it is ready whenever another function asks for it.
  static AbridorDeLinks actual = sinAbridor;
  return actual;
}

}  // namespace

std::vector<PiezaDeTexto> piezasConLinks(std::string_view texto) {
  std::vector<PiezaDeTexto> piezas;
  std::size_t inicioPlano = 0;
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t esquema = esquemaEn(texto, i);
    if (esquema == 0) {
      ++i;
      continue;
    }
    std::size_t fin = i + esquema;
    while (fin < texto.size() && whiteSpaceAt(texto, fin) == 0) ++fin;
    if (i > inicioPlano) piezas.push_back({std::string(texto.substr(inicioPlano, i - inicioPlano)), false});
    piezas.push_back({std::string(texto.substr(i, fin - i)), true});
    // Both move past the link, so the next plain piece starts there and the address is not scanned
    // again.
    inicioPlano = i = fin;
  }
  if (inicioPlano < texto.size()) piezas.push_back({std::string(texto.substr(inicioPlano)), false});
  return piezas;
}

std::string markupConLinks(std::string_view texto, bool tocables, std::string_view color) {
  auto escapar = [](std::string_view pieza) {
    // GLib allocates the escaped text, so it is freed with g_free once copied. The length is
    // passed because a view need not end in a null character.
    std::unique_ptr<gchar, decltype(&g_free)> escapado(
        g_markup_escape_text(pieza.data(), static_cast<gssize>(pieza.size())), &g_free);
    return std::string(escapado.get());
  };
  const std::string estilo = "foreground=\"" + std::string(color) + "\" underline=\"single\" underline_color=\"" +
                             std::string(color) + "\"";
  std::string markup;
  for (const PiezaDeTexto& pieza : piezasConLinks(texto)) {
    // Quotes are escaped too, so one text serves both inside the href attribute and as the visible
    // label.
    const std::string escapada = escapar(pieza.texto);
    if (!pieza.esLink) markup += escapada;
    else if (tocables) markup += "<a href=\"" + escapada + "\"><span " + estilo + ">" + escapada + "</span></a>";
    else markup += "<span " + estilo + ">" + escapada + "</span>";
  }
  return markup;
}

bool esUrlAbrible(std::string_view url) {
  const std::string texto(url);
  GError* error = nullptr;
  std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(g_uri_parse(texto.c_str(), G_URI_FLAGS_PARSE_RELAXED, &error),
                                                   &g_uri_unref);
  g_clear_error(&error);
  if (!uri) return false;
  const std::string esquema = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  return (esquema == "http" || esquema == "https") && host && *host;
}

// An empty function is swapped for sinAbridor, so the stored opener can always be called.
void ponerAbridorDeLinks(AbridorDeLinks nuevo) { abridor() = nuevo ? std::move(nuevo) : sinAbridor; }

void abrirUrl(std::string_view url) {
  if (!esUrlAbrible(url)) return;
  try {
    abridor()(std::string(url));
  } catch (...) {
    // Opening a link is best effort: a failing opener must not break the
    // screen that asked.
  }
}

}  // namespace zavilo
