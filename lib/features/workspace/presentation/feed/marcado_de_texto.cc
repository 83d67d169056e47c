/*
 * Turns the typed text of a message into styled runs, and those runs into Pango markup.
 * tramosDeMensaje splits the text at line feeds and tries each line as a table row, then as a
 * block rule, and otherwise takes it as plain text. What is left of the line goes to escanear,
 * which finds addresses, paired markers and mentions, calls itself on the text between markers and
 * appends to one list of runs in reading order. escanear expects the member names sorted longest
 * first, and both of its outside callers sort them before the first call. markupPango is a
 * separate last step that depends on nothing but the runs and the colours.
 */
#include "features/workspace/presentation/feed/marcado_de_texto.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <glib.h>
#include <unicode/uchar.h>

#include "core/utils/utf16.h"

namespace zavilo::feed {
namespace {

using Estilo = EstiloDeTramo;

// White space as regular expressions of the web count it.
bool esEspacio(char16_t c) {
  switch (c) {
    // U+FEFF and the two line separators are listed by hand because their Unicode category is not
    // the space separator tested below.
    case u'\t': case u'\n': case 0x0B: case 0x0C: case u'\r': case u' ': case 0xA0: case 0xFEFF: case 0x2028:
    case 0x2029:
      return true;
    default:
      return u_charType(c) == U_SPACE_SEPARATOR;
  }
}

// Wider than the '\n' at which tramosDeMensaje splits, so a line can still hold one of these.
bool esFinDeLinea(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// One code unit that is a letter or a digit of any script; a surrogate half is neither.
bool esLetraONumero(char16_t c) {
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER: case U_LOWERCASE_LETTER: case U_TITLECASE_LETTER: case U_MODIFIER_LETTER:
    case U_OTHER_LETTER: case U_DECIMAL_DIGIT_NUMBER: case U_LETTER_NUMBER: case U_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

// Pango sizes are 1024ths of a point; a logical pixel is 3/4 of a point at
// the 96 dpi the screens are laid out for.
constexpr double kUnidadesPorPixel = 1024 * 0.75;

bool esDigitoAscii(char16_t c) { return c >= u'0' && c <= u'9'; }

// After the block's marker: at least one white space (greedy, line ends
// included), then a rest without line ends, which is the content.
std::optional<std::u16string> contenidoTrasEspacio(std::u16string_view resto) {
  // With "#  Hola" the caller passes "  Hola": i stops at 2 and the content is "Hola". White space
  // at the end of the content is kept.
  std::size_t i = 0;
  while (i < resto.size() && esEspacio(resto[i])) ++i;
  // Without white space after the marker there is no block, so "#hola" and "-5" stay ordinary
  // text.
  if (i == 0) return std::nullopt;
  std::u16string_view contenido = resto.substr(i);
  if (std::any_of(contenido.begin(), contenido.end(), esFinDeLinea)) return std::nullopt;
  return std::u16string(contenido);
}

Estilo conPeso(Estilo e, int peso) {
  e.peso = peso;
  return e;
}

struct Marca {
  std::u16string_view texto;
  // A plain function pointer is enough because the table's lambdas capture nothing.
  Estilo (*estilo)(const Estilo&);
};

const std::array<Marca, 6>& marcas() {
  // Built on the first call and shared afterwards. coincidenciaEn tries the entries in this order
  // and takes the first that passes its checks.
  static const std::array<Marca, 6> tabla{{
      {u"**", [](const Estilo& e) { return conPeso(e, 700); }},
      {u"__", [](const Estilo& e) { return conPeso(e, 700); }},
      {u"*", [](const Estilo& e) { return conPeso(e, 700); }},
      {u"_", [](const Estilo& e) { Estilo r = e; r.cursiva = true; return r; }},
      {u"~", [](const Estilo& e) { Estilo r = e; r.tachado = true; return r; }},
      {u"`", [](const Estilo& e) { Estilo r = e; r.monoespaciado = true; return r; }},
  }};
  return tabla;
}

// The length of a web address starting exactly at `i` ("http://" or
// "https://" in any case, then everything up to white space), or 0.
std::size_t enlaceEn(std::u16string_view texto, std::size_t i) {
  // Expects lower-case prefixes, since only the text's side is folded, and i no greater than the
  // text's size, or the unsigned subtraction would wrap.
  auto empiezaCon = [&](std::u16string_view prefijo) {
    if (texto.size() - i < prefijo.size()) return false;
    for (std::size_t k = 0; k < prefijo.size(); ++k) {
      char16_t c = texto[i + k];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      if (c != prefijo[k]) return false;
    }
    return true;
  };
  std::size_t inicio = 0;
  if (empiezaCon(u"https://")) {
    inicio = 8;
  } else if (empiezaCon(u"http://")) {
    inicio = 7;
  } else {
    return 0;
  }
  std::size_t fin = i + inicio;
  while (fin < texto.size() && !esEspacio(texto[fin])) ++fin;
  return fin > i + inicio ? fin - i : 0;
}

void emitir(std::vector<Tramo>& tramos, std::u16string_view texto, const Estilo& estilo,
            std::optional<std::u16string> enlace = std::nullopt) {
  // The run gets its own copy of the text, so it outlives the view, which may point into a match
  // that escanear is about to drop.
  tramos.push_back(Tramo{std::u16string(texto), estilo, std::move(enlace)});
}

// Walks the text once, trying an address, then a marker, then a mention at each position; what
// matches none of them gathers as plain text. Nested styles add up: "*a _b_*" gives "a " in weight
// 700 and "b" in weight 700 and italic.
void escanear(std::u16string_view texto, const Estilo& estilo, const std::vector<std::u16string>& miembros,
              std::vector<Tramo>& tramos) {
  // An empty line still yields one empty run, which markupPango later skips.
  if (texto.empty()) {
    emitir(tramos, texto, estilo);
    return;
  }
  // Built on the surrounding style, so a mention inside italics stays italic, but its weight
  // becomes 600 even inside bold.
  Estilo mencion = conPeso(estilo, 600);
  mencion.color = ColorDeTramo::acento;
  Estilo enlace = estilo;
  enlace.color = ColorDeTramo::acento;
  enlace.subrayado = true;

  // Everything before pendiente is already in the list; the units from pendiente up to i are plain
  // text still to be written.
  std::size_t pendiente = 0, i = 0;
  // Reads i by reference, so it has to run before i moves past a match; otherwise the match would
  // also come out as plain text.
  auto soltarPendiente = [&] {
    if (i > pendiente) emitir(tramos, texto.substr(pendiente, i - pendiente), estilo);
  };
  while (i < texto.size()) {
    if (std::size_t largo = enlaceEn(texto, i)) {
      soltarPendiente();
      emitir(tramos, texto.substr(i, largo), enlace, std::u16string(texto.substr(i, largo)));
      i += largo;
      pendiente = i;
      continue;
    }
    if (auto marca = coincidenciaEn(texto, i)) {
      soltarPendiente();
      // The recursion ends because the enclosed text is shorter than the current one by at least
      // its two markers.
      escanear(marca->encerrado, marca->estilo(estilo), miembros, tramos);
      i += marca->consumidas;
      pendiente = i;
      continue;
    }
    if (texto[i] == u'@') {
      std::u16string_view resto = texto.substr(i + 1);
      std::u16string_view nombre;
      // The first match wins, hence the longest-first order: with members "Ana" and "Anabel",
      // "@Anabel" must meet the longer name first. The comparison is exact, case included.
      for (const auto& miembro : miembros) {
        // An empty name would equal the empty start of whatever follows the sign, so it is passed
        // over.
        if (!miembro.empty() && resto.substr(0, miembro.size()) == miembro) {
          nombre = resto.substr(0, miembro.size());
          break;
        }
      }
      if (nombre.empty()) {
        std::size_t fin = 0;
        while (fin < resto.size() && !esEspacio(resto[fin])) ++fin;
        nombre = resto.substr(0, fin);
      }
      if (!nombre.empty()) {
        soltarPendiente();
        emitir(tramos, texto.substr(i, nombre.size() + 1), mencion);
        i += nombre.size() + 1;
        pendiente = i;
        continue;
      }
    }
    ++i;
  }
  soltarPendiente();
}

void anadirEscapado(std::string& salida, std::u16string_view texto) {
  const std::string utf8 = utf16::aUtf8(texto);
  // GLib escapes UTF-8, hence the conversion first. The string it returns is newly allocated and
  // has to be released with g_free.
  char* escapado = g_markup_escape_text(utf8.data(), static_cast<gssize>(utf8.size()));
  salida += escapado;
  g_free(escapado);
}

// Returns a view into the same storage, empty when the text is all white space.
std::u16string_view recortar(std::u16string_view texto) {
  while (!texto.empty() && esEspacio(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && esEspacio(texto.back())) texto.remove_suffix(1);
  return texto;
}

// A cell of a table's separator line: dashes with an optional colon at either end.
bool esCeldaSeparadora(const std::u16string& celda) {
  std::u16string_view resto = celda;
  if (!resto.empty() && resto.front() == u':') resto.remove_prefix(1);
  if (!resto.empty() && resto.back() == u':') resto.remove_suffix(1);
  // The emptiness check matters because all_of holds for an empty range: without it "" or ":"
  // would count as a separator, while ":-:" rightly does.
  return !resto.empty() && std::all_of(resto.begin(), resto.end(), [](char16_t c) { return c == u'-'; });
}

}  // namespace

std::optional<BloqueDeLinea> bloqueDe(std::u16string_view linea) {
  std::size_t quitadas = 0;
  while (quitadas < linea.size() && esEspacio(linea[quitadas])) ++quitadas;
  const std::u16string_view resto = linea.substr(quitadas);
  // Each leading white space unit, a tab included, becomes one space, up to 8. Headings do not use
  // this indent.
  const std::u16string sangria(std::min<std::size_t>(quitadas, 8), u' ');
  auto mismo = [](const Estilo& e) { return e; };

  std::size_t almohadillas = 0;
  while (almohadillas < resto.size() && resto[almohadillas] == u'#') ++almohadillas;
  // Four or more signs are no heading, and as no later rule starts with '#', such a line ends up
  // without a block.
  if (almohadillas >= 1 && almohadillas <= 3) {
    if (auto contenido = contenidoTrasEspacio(resto.substr(almohadillas))) {
      // One sign adds 3, two add 2 and three add 1: "# Hola" on a base without a size gives 13.5 +
      // 3 = 16.5.
      const double extra = 4.0 - static_cast<double>(almohadillas);
      return BloqueDeLinea{u"", *contenido, [extra](const Estilo& e) {
                             Estilo r = conPeso(e, 700);
                             r.tamano = e.tamano.value_or(kTamanoBase) + extra;
                             return r;
                           }};
    }
  }
  // The white space required after the marker separates "* uno", a bullet, from "*uno*", which is
  // left for the inline markers.
  if (!resto.empty() && (resto[0] == u'-' || resto[0] == u'*' || resto[0] == u'\u2022')) {
    if (auto contenido = contenidoTrasEspacio(resto.substr(1))) return BloqueDeLinea{sangria + u"\u2022  ", *contenido, mismo};
  }
  // At most three digits are read, so in "2024. Fin" the unit after them is '4' and the line is no
  // numbered item.
  std::size_t digitos = 0;
  while (digitos < resto.size() && digitos < 3 && esDigitoAscii(resto[digitos])) ++digitos;
  if (digitos > 0 && digitos < resto.size() && (resto[digitos] == u'.' || resto[digitos] == u')')) {
    if (auto contenido = contenidoTrasEspacio(resto.substr(digitos + 1))) {
      // The typed number is kept and either closing sign is drawn as a dot: "12) pan" gives the
      // prefix "12.  " and the content "pan".
      return BloqueDeLinea{sangria + std::u16string(resto.substr(0, digitos)) + u".  ", *contenido, mismo};
    }
  }
  if (!resto.empty() && resto[0] == u'>') {
    if (auto contenido = contenidoTrasEspacio(resto.substr(1))) {
      return BloqueDeLinea{sangria + u"\u2502  ", *contenido, [](const Estilo& e) {
                             Estilo r = e;
                             r.color = ColorDeTramo::acentoDeCita;
                             return r;
                           }};
    }
  }
  return std::nullopt;
}

// Needs i within the text, since substr throws past its end. A failed check moves on to the next
// marker in the table.
std::optional<CoincidenciaDeMarca> coincidenciaEn(std::u16string_view texto, std::size_t i) {
  for (const auto& marca : marcas()) {
    const std::size_t m = marca.texto.size();
    if (texto.substr(i, m) != marca.texto) continue;
    const std::size_t abre = i + m;
    if (abre >= texto.size()) continue;
    // Only the nearest closing marker is considered. In "*a *b*" the first asterisk would enclose
    // "a ", which ends in a space, so it stays literal and the scan later matches "*b*".
    const std::size_t cierra = texto.find(marca.texto, abre);
    if (cierra == std::u16string_view::npos) continue;
    const std::u16string_view encerrado = texto.substr(abre, cierra - abre);
    // At a doubled marker the single one finds its twin at once and encloses nothing, so it is
    // rejected here. That leaves "**a*" as a literal asterisk followed by a bold "a".
    if (encerrado.empty() || encerrado.find(u'\n') != std::u16string_view::npos) continue;
    // Emphasis must stand apart from words, so "snake_case_name" and "2*3*4" are left alone. The
    // backtick is exempt and matches even inside a word.
    if (marca.texto != u"`") {
      if (i > 0 && esLetraONumero(texto[i - 1])) continue;
      const std::size_t despues = cierra + m;
      if (despues < texto.size() && esLetraONumero(texto[despues])) continue;
      if (esEspacio(encerrado.front()) || esEspacio(encerrado.back())) continue;
    }
    // For "**ab**" at 0, the closing marker is at 4 and its length is 2, so 6 units are consumed.
    return CoincidenciaDeMarca{std::u16string(encerrado), cierra + m - i, marca.estilo};
  }
  return std::nullopt;
}

std::vector<Tramo> tramosDeTexto(std::u16string_view texto, const EstiloDeTramo& estilo,
                                 const std::vector<std::u16string>& miembros) {
  std::vector<std::u16string> ordenados = miembros;
  // The stable sort keeps names of equal length in the order given.
  std::stable_sort(ordenados.begin(), ordenados.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::vector<Tramo> tramos;
  escanear(texto, estilo, ordenados, tramos);
  return tramos;
}

std::optional<std::vector<std::u16string>> celdasDeTabla(std::u16string_view linea) {
  const std::u16string_view fila = recortar(linea);
  // The size check comes first because in "|" a single bar would serve as both ends.
  if (fila.size() <= 2 || fila.front() != u'|' || fila.back() != u'|') return std::nullopt;
  std::u16string_view dentro = fila.substr(1, fila.size() - 2);
  if (dentro.find(u'|') == std::u16string_view::npos) return std::nullopt;
  std::vector<std::u16string> celdas;
  while (true) {
    const std::size_t barra = dentro.find(u'|');
    celdas.emplace_back(recortar(dentro.substr(0, barra)));
    // Must leave before the next statement: npos + 1 wraps to 0, nothing would be removed and the
    // loop would not end.
    if (barra == std::u16string_view::npos) break;
    dentro.remove_prefix(barra + 1);
  }
  return celdas;
}

std::vector<Tramo> tramosDeMensaje(std::string_view texto, const std::vector<std::string>& miembros,
                                   const EstiloDeTramo& base) {
  std::vector<std::u16string> nombres;
  for (const auto& m : miembros) nombres.push_back(utf16::aUtf16(m));
  std::stable_sort(nombres.begin(), nombres.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  // Has to live as long as lineas, whose views point into it.
  const std::u16string completo = utf16::aUtf16(utf16::sanearUtf16(texto));
  std::vector<std::u16string_view> lineas;
  for (std::size_t inicio = 0;;) {
    const std::size_t fin = completo.find(u'\n', inicio);
    lineas.push_back(std::u16string_view(completo).substr(inicio, fin == std::u16string::npos ? fin : fin - inicio));
    // Reached after the last piece is stored, so an empty text has one empty line and "a\n" has
    // two lines, the second empty.
    if (fin == std::u16string::npos) break;
    inicio = fin + 1;
  }
  auto soloSeparadores = [](const std::optional<std::vector<std::u16string>>& celdas) {
    return celdas && std::all_of(celdas->begin(), celdas->end(), esCeldaSeparadora);
  };
  Estilo punto = base;
  punto.color = ColorDeTramo::acentoDeTabla;

  std::vector<Tramo> tramos;
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const auto linea = lineas[i];
    if (const auto celdas = celdasDeTabla(linea)) {
      if (soloSeparadores(celdas)) continue;  // the line goes with its line break
      // A row is a heading only by virtue of the line below it, hence the look ahead; its cells
      // then start from weight 700.
      const bool cabecera = i + 1 < lineas.size() && soloSeparadores(celdasDeTabla(lineas[i + 1]));
      const Estilo estilo = cabecera ? conPeso(base, 700) : base;
      for (std::size_t c = 0; c < celdas->size(); ++c) {
        if (c > 0) emitir(tramos, u"  \u00B7  ", punto);
        escanear((*celdas)[c], estilo, nombres, tramos);
      }
    } else if (auto bloque = bloqueDe(linea)) {
      const Estilo estilo = bloque->estilo(base);
      // A heading's prefix is empty and adds no run. Other prefixes take the block's style, so a
      // quote's bar has the quote's colour.
      if (!bloque->prefijo.empty()) emitir(tramos, bloque->prefijo, estilo);
      escanear(bloque->contenido, estilo, nombres, tramos);
    } else {
      escanear(linea, base, nombres, tramos);
    }
    if (i + 1 < lineas.size()) emitir(tramos, u"\n", base);
  }
  return tramos;
}

bool esTextoLargo(std::string_view texto) {
  // Line feeds can be counted on the raw bytes because in UTF-8 that byte is never part of a
  // longer character.
  return utf16::length(utf16::sanearUtf16(texto)) >= 1001 || std::count(texto.begin(), texto.end(), '\n') >= 20;
}

std::string markupPango(const std::vector<Tramo>& tramos, const ColoresDeMarcado& colores) {
  std::string salida;
  for (const auto& tramo : tramos) {
    if (tramo.texto.empty()) continue;
    const Estilo& e = tramo.estilo;
    if (tramo.enlace) {
      salida += "<a href=\"";
      anadirEscapado(salida, *tramo.enlace);
      salida += "\">";
    }
    salida += "<span";
    // Attributes at their default value are left out, so a plain run carries at most its colour.
    if (e.peso != 400) salida += " weight=\"" + std::to_string(e.peso) + "\"";
    if (e.cursiva) salida += " style=\"italic\"";
    if (e.tachado) salida += " strikethrough=\"true\"";
    if (e.monoespaciado) salida += " font_family=\"monospace\"";
    if (e.tamano) {
      char puntos[32];
      // Pango takes whole units here; adding 0.5 makes the truncating cast round to nearest. A
      // size of 16.5 gives 16.5 * 768 = 12672.
      std::snprintf(puntos, sizeof puntos, " size=\"%d\"", static_cast<int>(*e.tamano * kUnidadesPorPixel + 0.5));
      salida += puntos;
    }
    // The three accent roles share one colour; quotes and table dots differ only in the alpha
    // added below. An empty colour writes no foreground.
    const std::string& color = e.color == ColorDeTramo::texto ? colores.texto : colores.acento;
    if (!color.empty()) salida += " foreground=\"" + color + "\"";
    if (e.color == ColorDeTramo::acentoDeCita) salida += " fgalpha=\"85%\"";
    if (e.color == ColorDeTramo::acentoDeTabla) salida += " fgalpha=\"60%\"";
    if (e.subrayado) salida += " underline=\"single\" underline_color=\"" + colores.acento + "\"";
    salida += ">";
    anadirEscapado(salida, tramo.texto);
    salida += "</span>";
    if (tramo.enlace) salida += "</a>";
  }
  return salida;
}

}  // namespace zavilo::feed
