#pragma once
// The page on which the user chooses the square part of a picture that
// becomes a sticker: the picture behind a fixed square frame, dragged and
// zoomed under it; "Crear sticker" answers the framed part as fractions of
// the picture. Also the steps around it: picking the picture and making the
// sticker with progress and result toasts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "core/media/marco_de_sticker.h"
#include "core/runtime/alive.h"
#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace zavilo {

class ElectorDeImagenes;
class WorkspaceController;

class EditorDeSticker : public Gtk::Box {
 public:
  explicit EditorDeSticker(std::vector<std::uint8_t> bytes);
  ~EditorDeSticker() override;

  // The state (for the tests).
  bool listo() const { return static_cast<bool>(imagen_); }
  // The picture held for the frame, as decoded.
  GdkPixbuf* imagen() const { return imagen_.get(); }
  bool fallo() const { return fallo_; }
  bool animado() const { return animado_; }
  double ladoDelMarco() const { return marco_ ? marco_->lado() : 0; }
  const EncuadreDeSticker& encuadre() const { return encuadre_; }
  void ponerEncuadre(EncuadreDeSticker e);
  // The framed part now.
  RecorteDeSticker recorteActual() const;

 protected:
  void on_map() override;

 private:
  Task<> leerTamanio();
  void alDisponer(Gtk::Allocation& caja);
  bool dibujar(const Cairo::RefPtr<Cairo::Context>& cr);
  void actualizar();

  std::vector<std::uint8_t> bytes_;
  GObjectPtr<GdkPixbuf> imagen_;
  bool animado_ = false;
  bool fallo_ = false;
  bool empezo_ = false;
  std::optional<MarcoDeSticker> marco_;
  EncuadreDeSticker encuadre_;
  bool arrastrando_ = false;
  double ultimoX_ = 0, ultimoY_ = 0;

  Gtk::Stack cuerpo_;
  Gtk::Box listoCaja_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::DrawingArea marcoVista_;
  Gtk::Label animadoPildora_;
  Gtk::Spinner esperando_;
  Gtk::Button crear_;
  Alive vida_;
};

// Opens the editor over the whole window; the framed part, or none.
Task<std::optional<RecorteDeSticker>> abrirEditorDeSticker(const Gtk::Widget& contexto,
                                                           std::vector<std::uint8_t> bytes);

// The editor, then the upload of the chosen square with its toasts; the new
// sticker's address, or none.
Task<std::optional<std::string>> crearStickerConEditor(const Gtk::Widget& contexto, std::vector<std::uint8_t> bytes,
                                                       WorkspaceController& controller);

// One picture from the gallery as bytes; none when cancelled, and an error
// toast when it cannot be read.
Task<std::optional<std::vector<std::uint8_t>>> elegirImagenParaSticker(const Gtk::Widget& contexto,
                                                                      ElectorDeImagenes& elector);

// A picture from the controller's picker, then the editor and the upload
// (`crearStickerConEditor`); the new sticker's address, or none (also when
// the controller has no picker).
Task<std::optional<std::string>> elegirYCrearSticker(const Gtk::Widget& contexto, WorkspaceController& controller);

}  // namespace zavilo
