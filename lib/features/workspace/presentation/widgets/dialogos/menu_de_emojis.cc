// The composer's emoji and sticker menu.

#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/notebook.h>

#include "core/carga/biblioteca_diferida.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/carga_diferida.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/emojis/selector_de_emojis.h"

namespace zavilo {
namespace {

constexpr int kAncho = 360;
constexpr int kAlto = 368;

// A tab's icon, size 20, named for the screen reader.
Gtk::Widget& pestana(const std::string& icono, const std::string& nombre) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(20);
  imagen->get_accessible()->set_name(nombre);
  imagen->show();
  return *imagen;
}

Gtk::Widget& stickers(WorkspaceController& controller) {
  auto* grilla = Gtk::make_managed<Gtk::FlowBox>();
  grilla->set_name("selector-de-stickers");
  grilla->set_selection_mode(Gtk::SELECTION_NONE);
  grilla->set_max_children_per_line(4);
  const auto& lista = controller.misStickers();
  if (lista.empty()) return etiqueta("Sin stickers", {"zavilo-apagado"});
  for (std::size_t i = 0; i < lista.size(); ++i) {
    Gtk::Button& b = boton("Sticker " + std::to_string(i + 1), "sticker-" + std::to_string(i), {"zavilo-borde"});
    b.set_size_request(72, 72);
    b.signal_clicked().connect([&b, url = lista[i]] { cerrarSiSigueAbierta(b, url); });
    grilla->add(b);
  }
  return conDesplazamiento(*grilla);
}

}  // namespace

Gtk::Widget& WorkspaceDialogs::selectorDeEmojis(Glib::RefPtr<Gtk::TextBuffer> texto,
                                                std::function<void(const std::string& emoji)> onSelected) {
  return *Gtk::make_managed<CargaDiferida>(bibSelectorDeEmojis(), [texto, onSelected]() -> Gtk::Widget& {
    return construirSelectorDeEmojis(texto, onSelected);
  });
}

Task<> WorkspaceDialogs::showEmojiPicker(Gtk::Widget& ancla, Glib::RefPtr<Gtk::TextBuffer> texto,
                                         WorkspaceController& controller, Gtk::Widget* foco,
                                         std::function<void(const std::string& stickerUrl)> onSticker) {
  auto construir = [&]() -> Gtk::Widget& {
    auto* menu = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    menu->set_name("menu-de-emojis");
    menu->set_size_request(kAncho, kAlto);
    menu->get_style_context()->add_class("zavilo-superficie");
    auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    barra->set_size_request(-1, 48);
    barra->set_border_width(4);
    barra->pack_start(etiqueta("Podés elegir varios", {"zavilo-apagado"}), Gtk::PACK_EXPAND_WIDGET);
    Gtk::Button& teclado = botonDeIcono("emojis-teclado", "input-keyboard-symbolic", "Volver al teclado");
    teclado.set_size_request(44, 44);
    teclado.signal_clicked().connect([&teclado, foco] {
      cerrarSiSigueAbierta(teclado);
      if (foco) foco->grab_focus();
    });
    barra->pack_end(teclado, Gtk::PACK_SHRINK);
    menu->pack_start(*barra, Gtk::PACK_SHRINK);
    auto* pestanas = Gtk::make_managed<Gtk::Notebook>();
    pestanas->set_name("emojis-pestanas");
    pestanas->append_page(WorkspaceDialogs::selectorDeEmojis(texto, nullptr), pestana("face-smile-symbolic", "Emojis"));
    pestanas->append_page(stickers(controller), pestana("starred-symbolic", "Stickers"));
    menu->pack_start(*pestanas, Gtk::PACK_EXPAND_WIDGET);
    menu->show_all();
    return *menu;
  };
  const auto sticker = co_await mostrarMenuAdaptativo<std::string>(ancla, construir, kAncho,
                                                                   {.alto = kAlto, .ancla = &ancla});
  if (sticker && onSticker) onSticker(*sticker);
}

}  // namespace zavilo
