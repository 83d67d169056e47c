#pragma once
// The pieces of the work history's rows: the card of a work entry (its
// author, time, text, pictures and files, edited in place by its author),
// the line of a change, and the download button of an entry's file.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/widgets/campo_de_varias_lineas.h"
#include "features/workspace/domain/models/entrada_de_historial.h"

namespace zavilo {

// Saves an entry's new text; true when saved (a failure was already told).
using AlEditarEntrada = std::function<Task<bool>(EntradaDeHistorial entrada, std::string texto)>;
// Deletes an entry; true when deleted.
using AlBorrarEntrada = std::function<Task<bool>(EntradaDeHistorial entrada)>;

// The card of a work entry. Its edit state belongs to the card: the history
// keeps one card per entry id.
class TarjetaDeTrabajo : public Gtk::Box {
 public:
  TarjetaDeTrabajo(EntradaDeHistorial entrada, bool editable, AlEditarEntrada alEditar, AlBorrarEntrada alBorrar);
  ~TarjetaDeTrabajo() override;

  // The entry as it is now; an unchanged one leaves the card as it is, and
  // while the card is being edited only its data changes and the editor stays.
  void ponerEntrada(EntradaDeHistorial entrada, bool editable);
  bool editando() const { return editando_; }

  void empezarEdicion();
  void cancelar();
  Task<> guardar();
  Task<> borrar();

 private:
  void construir();
  Gtk::Widget& cabecera();
  Gtk::Widget& cuerpo();
  Gtk::Widget& editor();
  Gtk::Widget& adjuntos();
  void abrirMenu();
  void verImagen(const std::string& id);

  EntradaDeHistorial entrada_;
  bool editable_;
  AlEditarEntrada alEditar_;
  AlBorrarEntrada alBorrar_;
  Gtk::Button* menu_ = nullptr;  // managed, in the header row
  bool editando_ = false;
  CampoDeVariasLineas* edicion_ = nullptr;  // managed, inside the card
  std::string textoEnEdicion_;              // kept across a rebuild while editing
  bool guardando_ = false;
  Alive vida_;
};

// A change of the task: who did what, and when.
Gtk::Widget& lineaDeEvento(const EntradaDeHistorial& entrada);

// The download button of a file: it follows the file's download state and
// saves the file where the user chooses.
class BotonDescargar : public Gtk::Button {
 public:
  BotonDescargar(std::string mediaUrl, std::string nombre);

 private:
  void seguir();

  std::string mediaUrl_;
  std::string nombre_;
  ScopedConnection escucha_;
};

}  // namespace zavilo
