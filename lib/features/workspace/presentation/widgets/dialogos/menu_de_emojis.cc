// The composer's emoji and sticker menu.

#include <gtkmm/image.h>
#include <gtkmm/notebook.h>

#include "core/carga/biblioteca_diferida.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/carga_diferida.h"
#include "features/multimedia/presentation/widgets/sticker_picker_sheet.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/emojis/selector_de_emojis.h"

namespace zavilo {
namespace {

// Size in pixels that the menu asks for; the same two values are passed to mostrarMenuAdaptativo,
// so change them here and not in one place.
constexpr int kAncho = 360;
constexpr int kAlto = 368;

// A tab's icon, size 20, named for the screen reader.
Gtk::Widget& pestana(const std::string& icono, const std::string& nombre) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(20);
  imagen->get_accessible()->set_name(nombre);
  // Shown here, so the icon doesn't depend on the menu's show_all reaching the notebook's tabs.
  imagen->show();
  return *imagen;
}

// The sticker panel: a chosen sticker closes the menu with its address.
Gtk::Widget& stickers(WorkspaceController& controller) {
  OpcionesDelPanelDeStickers opciones;
  opciones.elector = controller.electorDeImagenes();
  opciones.reloj = &controller.reloj();
  // The callback is passed to the constructor before the panel's address is known, so it looks it
  // up in this cell, filled right after construction. Until then it is null and a choice does
  // nothing.
  auto panel = std::make_shared<Gtk::Widget*>(nullptr);
  auto* hoja = Gtk::make_managed<StickerPickerSheet>(
      controller,
      [panel](const std::string& url) {
        if (*panel) cerrarSiSigueAbierta(**panel, url);
      },
      opciones);
  *panel = hoja;
  return *hoja;
}

}  // namespace

Gtk::Widget& WorkspaceDialogs::selectorDeEmojis(Glib::RefPtr<Gtk::TextBuffer> texto,
                                                std::function<void(const std::string& emoji)> onSelected) {
  // The builder may run after this function has returned, once the deferred library is ready, so
  // it holds the buffer and the callback by value.
  return *Gtk::make_managed<CargaDiferida>(bibSelectorDeEmojis(), [texto, onSelected]() -> Gtk::Widget& {
    return construirSelectorDeEmojis(texto, onSelected);
  });
}

Task<> WorkspaceDialogs::showEmojiPicker(Gtk::Widget& ancla, Glib::RefPtr<Gtk::TextBuffer> texto,
                                         WorkspaceController& controller, Gtk::Widget* foco,
                                         std::function<void(const std::string& stickerUrl)> onSticker) {
  // Capturing by reference is fine here: the parameters live in the coroutine's frame, which stays
  // until the menu has closed. The click handler inside copies `foco` instead.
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
    // Closes first and moves the focus afterwards, so the target isn't focused while the menu is
    // still on top. `foco` may be null; otherwise the widget has to outlive the open menu.
    teclado.signal_clicked().connect([&teclado, foco] {
      cerrarSiSigueAbierta(teclado);
      if (foco) foco->grab_focus();
    });
    barra->pack_end(teclado, Gtk::PACK_SHRINK);
    menu->pack_start(*barra, Gtk::PACK_SHRINK);
    auto* pestanas = Gtk::make_managed<Gtk::Notebook>();
    pestanas->set_name("emojis-pestanas");
    // No callback is given for emojis: the selector gets the text buffer, and nothing here closes
    // the menu, so several can be picked in a row.
    pestanas->append_page(WorkspaceDialogs::selectorDeEmojis(texto, nullptr), pestana("face-smile-symbolic", "Emojis"));
    pestanas->append_page(stickers(controller), pestana("starred-symbolic", "Stickers"));
    menu->pack_start(*pestanas, Gtk::PACK_EXPAND_WIDGET);
    // A tab shows an icon alone: screen readers say the tab's name.
    AtkObject* lista = pestanas->get_accessible()->gobj();
    for (int i = 0; i < pestanas->get_n_pages(); ++i) {
      // Returns a new reference or null, hence the checks and the unref after use.
      AtkObject* tab = atk_object_ref_accessible_child(lista, i);
      // The index follows the order of the append_page calls: 0 is the emojis, 1 the stickers. A
      // further tab would need its own name here.
      if (tab) atk_object_set_name(tab, i == 0 ? "Emojis" : "Stickers");
      if (tab) g_object_unref(tab);
    }
    // Has to come before page 0 is selected below, because GTK doesn't switch to a page whose
    // child is hidden.
    menu->show_all();
    // The emojis first: a tab whose content showed before the other's did
    // would otherwise be the one open.
    pestanas->set_current_page(0);
    return *menu;
  };
  // Only a chosen sticker closes the menu with a value; the keyboard button closes it with none.
  const auto sticker = co_await mostrarMenuAdaptativo<std::string>(ancla, construir, kAncho,
                                                                   {.alto = kAlto, .ancla = &ancla});
  // Runs after the menu has closed, so the callback can open something else or take the focus.
  if (sticker && onSticker) onSticker(*sticker);
}

}  // namespace zavilo
