#pragma once
// The light markup of message text, as it is shown (the text is stored and
// sent exactly as typed): block rules at the start of a line (headings,
// bullets, numbered items, quotes), emphasis between paired markers, web
// addresses and mentions of members. Positions and lengths are UTF-16 code
// units, as other clients count them. Table rows are written as their cells
// joined by a dot. The result is a list of styled runs,
// written out as Pango markup from escaped text only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zavilo::feed {

// The colour role of a run; the caller gives the theme's colours.
enum class ColorDeTramo { texto, acento, acentoDeCita, acentoDeTabla };

// The style of a run.
struct EstiloDeTramo {
  int peso = 400;
  bool cursiva = false;
  bool tachado = false;
  bool monoespaciado = false;
  bool subrayado = false;  // in the accent colour
  std::optional<double> tamano;
  ColorDeTramo color = ColorDeTramo::texto;
  bool operator==(const EstiloDeTramo&) const = default;
};

// A piece of text in one style; a web address carries its target.
struct Tramo {
  std::u16string texto;
  EstiloDeTramo estilo;
  std::optional<std::u16string> enlace;
  bool operator==(const Tramo&) const = default;
};

// The block rule a line starts with: the prefix drawn before its content,
// the content to scan for inline markup, and how it changes the style.
struct BloqueDeLinea {
  std::u16string prefijo;
  std::u16string contenido;
  std::function<EstiloDeTramo(const EstiloDeTramo&)> estilo;
};

// An inline marker matched at a position: the enclosed text, the code units
// consumed (both markers included) and how it changes the style.
struct CoincidenciaDeMarca {
  std::u16string encerrado;
  std::size_t consumidas = 0;
  std::function<EstiloDeTramo(const EstiloDeTramo&)> estilo;
};

// The size of text that has none of its own.
inline constexpr double kTamanoBase = 13.5;

std::optional<BloqueDeLinea> bloqueDe(std::u16string_view linea);
std::optional<CoincidenciaDeMarca> coincidenciaEn(std::u16string_view texto, std::size_t posicion);
// The runs of one line in `estilo`; `miembros` are the chat members' names.
std::vector<Tramo> tramosDeTexto(std::u16string_view texto, const EstiloDeTramo& estilo,
                                 const std::vector<std::u16string>& miembros);
// The cells of a table row ("| a | b |", two cells at least), or none.
std::optional<std::vector<std::u16string>> celdasDeTabla(std::u16string_view linea);

// The runs of a whole text: its lines with their block rules and table rows,
// joined by line-break runs (a table's separator line is dropped).
std::vector<Tramo> tramosDeMensaje(std::string_view texto, const std::vector<std::string>& miembros,
                                   const EstiloDeTramo& base = {});

// Whether a text is long enough to be cut with "Leer más": 1001 or more
// UTF-16 code units, or 20 or more line feeds.
bool esTextoLargo(std::string_view texto);

// The theme colours a markup is written with ("#rrggbb").
struct ColoresDeMarcado {
  std::string texto;
  std::string acento;
};
// Pango markup of the runs; every text and address is escaped. Addresses
// become <a> elements so a label can open them.
std::string markupPango(const std::vector<Tramo>& tramos, const ColoresDeMarcado& colores);

}  // namespace zavilo::feed
