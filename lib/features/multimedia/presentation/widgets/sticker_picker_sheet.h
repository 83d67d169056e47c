#pragma once
// The sticker panel of the emoji menu: favourites, the rest of the user's
// collection and the built-in pack; a tap hands a sticker's address to the
// caller, a long press or a secondary click manages the collection, and "+" makes a new
// sticker from a picture. Also the sheet of a sticker message and the
// picture of a sticker at a fixed size.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/spinner.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/widgets/escucha_fina.h"
#include "features/multimedia/presentation/subidas_del_pack.h"

namespace zavilo {

class ElectorDeImagenes;
class WorkspaceController;

// A sticker picture fitted in a square of `lado`, from the icon store.
Gtk::Widget& imagenDeSticker(const std::string& url, int lado);

// What the sticker panel uses besides the controller.
struct OpcionesDelPanelDeStickers {
  std::shared_ptr<ElectorDeImagenes> elector;  // "+" does nothing without one
  SubidasDelPack* subidas = nullptr;           // the run's shared memory when none
  Clock* reloj = nullptr;                      // times long presses; the system's when none
};

class StickerPickerSheet : public Gtk::Box {
 public:
  using AlElegir = std::function<void(const std::string& url)>;

  using Opciones = OpcionesDelPanelDeStickers;

  StickerPickerSheet(WorkspaceController& controller, AlElegir alElegir, Opciones opciones = {});
  ~StickerPickerSheet() override;

  bool ocupado() const { return ocupado_; }
  Task<> mandarDelPack(std::string nombre);
  Task<> opciones(std::string url);
  Task<> agregar();

 protected:
  void on_map() override;

 private:
  // Shows the collection as it is now; builds it again only when it changed.
  void reconstruir();
  Gtk::Widget& construir();
  void ponerOcupado(bool ocupado);
  static Gtk::FlowBox& grilla(Gtk::Box& lista);
  static void seccion(Gtk::Box& lista, const std::string& titulo, const char* icono);

  WorkspaceController& controller_;
  AlElegir alElegir_;
  Opciones opciones_;
  bool ocupado_ = false;
  bool cargo_ = false;
  Gtk::Button agregar_;
  Gtk::Spinner spinner_;
  // Favourites, the rest of the collection and whether the pack is busy.
  SoloSiCambia<std::string> contenido_{[this]() -> Gtk::Widget& { return construir(); }};
  ScopedConnection escucha_;
  Alive vida_;
};

// The content of a sticker message's sheet: the sticker, whether it moves,
// the favourite toggle and "Reenviar".
class VistaDeSticker : public Gtk::Box {
 public:
  VistaDeSticker(WorkspaceController& controller, std::string url, std::function<void()> reenviar);
  ~VistaDeSticker() override;

 private:
  void actualizar();
  Task<> alternarFavorito();

  WorkspaceController& controller_;
  std::string url_;
  Gtk::Button favorito_, reenviar_;
  ScopedConnection escucha_;
  Alive vida_;
};

// Opens the sheet of a sticker message (nothing without a "mediaUrl").
Task<> mostrarVistaDeSticker(const Gtk::Widget& contexto, WorkspaceController& controller,
                             const std::string& mediaUrl, std::function<void()> reenviar);

}  // namespace zavilo
