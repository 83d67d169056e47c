#pragma once
// The annotation editor's state without its widgets: the marks, the undo
// and redo stacks, the tool, the colour and the selection, and what a drag,
// a tap, a palette choice or a key does to them. Points are pixels of the
// photo as shown (`tamanoEnPantalla`); marks keep relative coordinates.

#include <optional>
#include <string>
#include <vector>

#include "core/media/anotaciones_imagen.h"

namespace zavilo {

// What the editor asks of the screen after a tap with the text tool: the
// text to put (`indice` none) or to edit (the mark at `indice`).
struct PedidoDeTexto {
  std::optional<std::size_t> indice;
  std::string inicial;
  Punto donde;  // normalised top-left corner of a new text
};

// A key press as the editor reads it.
struct TeclaDeEditor {
  enum class Cual { borrar, z, y, otra };
  Cual cual = Cual::otra;
  bool control = false;
  bool meta = false;
  bool shift = false;
};

class EditorDeMarcas {
 public:
  // The drag under way.
  enum class Gesto { ninguno, dibujando, creando, moviendo, redimensionando };

  static constexpr double kManija = 20;          // px from a shape's corner
  static constexpr double kLadoMinimo = 0.01;    // of the photo, per side

  // The palette's first colour until the user picks one.
  explicit EditorDeMarcas(Argb colorInicial) : colorInicial_(colorInicial) {}

  const std::vector<Anotacion>& marcas() const { return marcas_; }
  std::optional<std::size_t> elegida() const { return elegida_; }
  // The selection to frame: none while a new shape is being drawn.
  std::optional<std::size_t> elegidaParaMostrar() const {
    return gesto_ == Gesto::creando ? std::nullopt : elegida_;
  }
  HerramientaMarca herramienta() const { return herramienta_; }
  Argb colorActual() const { return color_.value_or(colorInicial_); }
  Gesto gesto() const { return gesto_; }
  bool puedeDeshacer() const { return !historial_.empty(); }
  bool puedeRehacer() const { return !porRehacer_.empty(); }

  void ponerTamanoEnPantalla(Medida m) { tamanoEnPantalla_ = m; }
  void elegirHerramienta(HerramientaMarca h) { herramienta_ = h; }
  void elegirColor(Argb c);
  void borrarElegida();
  void deshacer();
  void rehacer();

  void alEmpezar(Punto p);
  void alMover(Punto p);
  void alTerminar();
  // A tap; with the text tool it answers what to ask the user.
  std::optional<PedidoDeTexto> alTocar(Punto p);
  // The user's answer to a text request (none: cancelled).
  void alResponderTexto(const PedidoDeTexto& pedido, const std::optional<std::string>& respuesta);

  // True when the key was the editor's (consumed).
  bool alTeclear(TeclaDeEditor tecla);

 private:
  Punto normal(Punto p) const;
  std::optional<std::size_t> marcaEn(Punto p) const;
  bool enManija(Punto p);
  void guardarHistorial();
  void anularHistorial();
  void reemplazar(std::size_t i, Anotacion a);
  void pasarEntre(std::vector<std::vector<Anotacion>>& desde, std::vector<std::vector<Anotacion>>& hacia);

  Argb colorInicial_;
  std::vector<Anotacion> marcas_;
  std::vector<std::vector<Anotacion>> historial_, porRehacer_, rehacerGuardado_;
  HerramientaMarca herramienta_ = HerramientaMarca::lapiz;
  std::optional<Argb> color_;
  std::optional<std::size_t> elegida_;
  Gesto gesto_ = Gesto::ninguno;
  Punto ultimoPunto_;
  Punto ancla_;
  Medida tamanoEnPantalla_{1, 1};
};

}  // namespace zavilo
