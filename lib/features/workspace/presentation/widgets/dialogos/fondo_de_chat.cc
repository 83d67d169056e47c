/*
 * Builds the dialog that sets, replaces or removes a chat background, either for one chat or the
 * general one. showChatWallpaperSettings settles the target, builds the card and waits until the
 * navigator closes it. Each control that changes the background keeps its own copy of the target:
 * swatches and the remove button store a value through ponerFondo and close at once, while the
 * gallery button starts a coroutine that closes the dialog after the picture has been handled.
 */
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"

#include <gtkmm/flowbox.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/pintura.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "core/widgets/lienzo.h"

namespace zavilo {
namespace {

// A 44 x 44 swatch with corner radius 14; the default one shows the
// theme's page colour with a small "none" mark.
class Muestra : public Lienzo {
 public:
  explicit Muestra(const MuestraDeFondo& muestra) : muestra_(muestra) {
    set_size_request(44, 44);
    get_style_context()->add_class("zavilo-fondo");
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double r = 14, w = get_allocated_width(), h = get_allocated_height();
    trazarRectanguloRedondeado(cr, 0, 0, w, h, r);
    if (muestra_.color) {
      // The colour is packed as 0xRRGGBB and Cairo wants 0 to 1 per channel: 0x336699 gives 51,
      // 102 and 153, so 0.2, 0.4 and 0.6.
      const std::uint32_t c = *muestra_.color;
      cr->set_source_rgb(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    } else {
      get_style_context()->render_background(cr, 0, 0, w, h);
      // Fully transparent, so the fill shared by both branches adds nothing over the theme
      // background just painted.
      cr->set_source_rgba(0, 0, 0, 0);
    }
    // Keeps the path after filling, so that a coloured swatch gets its outline from the same
    // rounded shape.
    cr->fill_preserve();
    cr->set_source_rgba(0.5, 0.5, 0.5, 0.6);
    cr->set_line_width(1);
    cr->stroke();
    if (!muestra_.color) {
      // The "no colour of its own" mark: a circle crossed by a slash.
      cr->set_source_rgba(0.5, 0.5, 0.5, 0.9);
      // In a 44 x 44 swatch the centre is (22, 22) and the slash runs from (17, 27) to (27, 17).
      // Its half length is about 7.07, so its ends meet the circle of radius 7.
      cr->arc(w / 2, h / 2, 7, 0, 2 * M_PI);
      cr->move_to(w / 2 - 5, h / 2 + 5);
      cr->line_to(w / 2 + 5, h / 2 - 5);
      cr->stroke();
    }
    return true;
  }

 private:
  MuestraDeFondo muestra_;
};

// Whose background the dialog changes.
struct DestinoDeFondo {
  // Not owned: the controller has to outlive the dialog and also a picture choice still in
  // progress.
  WorkspaceController* controller;
  std::string chatId;
  bool general;
};

// Stores `valor` (none removes it), then closes the dialog if it is still on top.
void ponerFondo(const DestinoDeFondo& destino, const Gtk::Widget& dialogo, std::optional<Json> valor) {
  destino.controller->setChatWallpaper(destino.chatId, destino.general, std::move(valor));
  cerrarSiSigueAbierta(dialogo);
}

// Picks and uploads a picture while the dialog waits, closes it, and reports
// a failure at the root.
Task<> elegirImagen(DestinoDeFondo destino, const Gtk::Widget& dialogo) {
  // Taken before the wait, while the dialog surely exists; the failure is reported through it even
  // if the dialog has gone by then.
  Montaje vista(dialogo);
  // Empties itself if the dialog is destroyed while the user picks.
  sigc::slot<void()> dialogoVivo = sigc::track_obj([] {}, dialogo);
  auto error = co_await destino.controller->pickWallpaperImage(destino.chatId, destino.general);
  // `dialogo` is a bare reference and may dangle after the wait, so the slot is asked before it is
  // touched.
  if (!dialogoVivo.empty()) cerrarSiSigueAbierta(dialogo);
  if (error) avisar(vista, *error, true);
}

Gtk::Widget& dialogoDeFondo(const DestinoDeFondo& destino) {
  const bool general = destino.general;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-fondo", tituloDeFondo(general), explicacionDeFondo(general));
  dialogo.tarjeta->set_size_request(320, -1);
  auto* cuerpo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  cuerpo->pack_start(etiqueta("Colores", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  auto* muestras = Gtk::make_managed<Gtk::FlowBox>();
  muestras->set_selection_mode(Gtk::SELECTION_NONE);
  muestras->set_row_spacing(10);
  muestras->set_column_spacing(10);
  for (const MuestraDeFondo& muestra : muestrasDeFondo()) {
    auto* b = Gtk::make_managed<Gtk::Button>();
    b->set_name("fondo-" + muestra.clave);
    b->set_relief(Gtk::RELIEF_NONE);
    b->set_tooltip_text(muestra.etiqueta);
    // The button shows only a painted swatch, so its name for screen readers has to be set by
    // hand.
    b->get_accessible()->set_name("Fondo " + muestra.etiqueta);
    b->add(*Gtk::make_managed<Muestra>(muestra));
    // The key is copied because the handler runs long after the loop variable is gone.
    b->signal_clicked().connect([b, destino, clave = muestra.clave] { ponerFondo(destino, *b, valorDeFondo(clave)); });
    muestras->add(*b);
  }
  // The swatch buttons take the focus, not the boxes the flow puts them in.
  for (Gtk::Widget* hijo : muestras->get_children()) hijo->set_can_focus(false);
  cuerpo->pack_start(*muestras, Gtk::PACK_SHRINK);
  Gtk::Button& galeria = boton("Elegir imagen de galería", "fondo-galeria", {"zavilo-borde"});
  galeria.set_image_from_icon_name("image-x-generic-symbolic", Gtk::ICON_SIZE_BUTTON);
  galeria.set_always_show_image(true);
  // The handler may hold the button by reference because it lives no longer than the button. The
  // coroutine it starts can outlive both, which is why elegirImagen checks before closing.
  galeria.signal_clicked().connect([&galeria, destino] { spawn(elegirImagen(destino, galeria), "fondo de galería"); });
  cuerpo->pack_start(galeria, Gtk::PACK_SHRINK);
  dialogo.tarjeta->pack_start(*cuerpo, Gtk::PACK_SHRINK);
  // pack_start put the body last; position 2, counted from zero, makes it the third child, ahead
  // of what stood there.
  dialogo.tarjeta->reorder_child(*cuerpo, 2);
  Gtk::Button& quitar = boton("Quitar fondo", "fondo-quitar", {"zavilo-texto", "zavilo-destructivo"});
  Gtk::Button& cerrar = boton("Cerrar", "fondo-cerrar", {"zavilo-texto", "zavilo-apagado"});
  quitar.signal_clicked().connect([&quitar, destino] { ponerFondo(destino, quitar, std::nullopt); });
  cerrar.signal_clicked().connect([&cerrar] { cerrarSiSigueAbierta(cerrar); });
  dialogo.botones->pack_start(quitar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(cerrar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  return *dialogo.tarjeta;
}

}  // namespace

Task<> WorkspaceDialogs::showChatWallpaperSettings(Gtk::Widget& contexto, WorkspaceController& controller,
                                                  std::string scope, std::optional<std::string> chatId) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  // Without a chat id the active chat is used. Only the exact scope "global" selects the general
  // background; any other text means the single chat.
  Gtk::Widget& dialogo =
      dialogoDeFondo({&controller, chatId.value_or(controller.activeChatId), scope == "global"});
  co_await navegador->abrir(Capa::dialogo, dialogo);
}

}  // namespace zavilo
