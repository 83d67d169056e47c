#pragma once
// The application's emoji picker: a category bar with the recent emoji first,
// a grid of 8 columns built per category when first shown, a bottom bar with
// delete and search, the search view and the skin-tone chooser. A pick is
// written into the text at its cursor when a text is given and handed to the
// pick action when one is given; the reaction picker gives only the action.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/popover.h>
#include <gtkmm/stack.h>
#include <gtkmm/textbuffer.h>

#include "core/runtime/clock.h"
#include "features/workspace/presentation/emojis/catalogo_de_emojis.h"
#include "features/workspace/presentation/emojis/emojis_recientes.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class EmojisDibujables;

// What a picker reads and keeps; tests hand in their own recents and clock.
struct FuentesDelSelector {
  const CatalogoDeEmojis& catalogo;
  AlmacenDeRecientes& recientes;
  Clock& reloj;
  EmojisDibujables& dibujables;
};

class SelectorDeEmojis : public Gtk::Box {
 public:
  static constexpr int kAlto = 320;
  static constexpr Millis kAnimacion{300};

  SelectorDeEmojis(FuentesDelSelector fuentes, Glib::RefPtr<Gtk::TextBuffer> texto,
                   std::function<void(const std::string& emoji)> alElegir);

  // Where the tab indicator stands, in tabs from the first (fractional while it moves).
  double posicionDelIndicador() const { return indicador_; }

 private:
  // One cell of a grid: the text shown and, when the catalogue has it, its
  // emoji and the tone it was picked with.
  struct Celda {
    std::string texto;
    std::string nombre;
    const Emoji* emoji = nullptr;
    std::optional<char32_t> tono;
  };
  static Celda celdaDe(const Emoji& emoji) { return {emoji.texto(), emoji.nombre, &emoji, std::nullopt}; }

  Gtk::Widget& barraDeCategorias();
  Gtk::Widget& barraInferior();
  Gtk::Widget& vistaDeBusqueda();
  void mostrarPestana(std::size_t indice);
  Gtk::Widget& paginaDe(std::size_t indice);
  std::vector<Celda> celdasDe(std::size_t indice) const;
  // `nombre` is read to the user; `vacia`, when given, replaces an empty grid.
  Gtk::Widget& grilla(const std::vector<Celda>& celdas, const std::string& nombre, const std::string& vacia);
  Gtk::Button& botonDeEmoji(const Celda& celda);
  void moverIndicador(double destino);
  void mostrarTonos(Gtk::Button& ancla, const Emoji& emoji);
  void buscar();
  void borrar();
  void elegir(const Celda& celda, std::optional<char32_t> tono);

  FuentesDelSelector fuentes_;
  Glib::RefPtr<Gtk::TextBuffer> texto_;
  std::function<void(const std::string&)> alElegir_;

  Gtk::Stack vistas_;
  Gtk::Stack paginas_;
  std::vector<Gtk::Button*> pestanas_;
  std::map<std::size_t, Gtk::Widget*> construidas_;
  bool recientesViejos_ = false;
  Lienzo lineaDelIndicador_;
  double indicador_ = 0;
  Timer animacion_;
  Gtk::Entry consulta_;
  Gtk::Box resultados_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Popover tonos_;
};

// The picker over GTK's emoji data, the desktop's recents and the main loop.
Gtk::Widget& construirSelectorDeEmojis(Glib::RefPtr<Gtk::TextBuffer> texto,
                                       std::function<void(const std::string& emoji)> alElegir);

// GTK's own emoji data (English) from the emoji-picker plugin, read once it
// is there; empty, with the failure logged, while it cannot be read.
const CatalogoDeEmojis& catalogoDeGtk();

}  // namespace zavilo
