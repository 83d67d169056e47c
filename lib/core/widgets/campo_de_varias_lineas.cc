#include "core/widgets/campo_de_varias_lineas.h"

#include <gdk/gdkkeysyms.h>
#include <pangomm/layout.h>

namespace zavilo {

CampoDeVariasLineas::CampoDeVariasLineas(const std::string& pista, int minimoDeLineas, int maximoDeLineas)
    : minimo_(minimoDeLineas), maximo_(maximoDeLineas), pista_(pista) {
  get_style_context()->add_class("zavilo-campo-multilinea");
  vista_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  vista_.set_accepts_tab(false);
  vista_.get_accessible()->set_name(pista);
  // No scrollbar: its least height would make a one-line field three lines
  // tall. Past the most lines the text still scrolls with the caret and wheel.
  desplazable_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_EXTERNAL);
  desplazable_.set_can_focus(false);
  desplazable_.set_propagate_natural_height(true);
  desplazable_.add(vista_);
  capas_.add(desplazable_);
  pack_start(capas_);

  pista_.set_halign(Gtk::ALIGN_START);
  pista_.set_valign(Gtk::ALIGN_START);
  pista_.get_style_context()->add_class("zavilo-apagado");
  capas_.add_overlay(pista_);
  capas_.set_overlay_pass_through(pista_, true);
  // The hint shows only over an empty text: a container's show_all must not
  // bring it back over what is written.
  pista_.set_no_show_all(true);
  show_all_children();
  mostrarPista();

  vista_.get_buffer()->signal_changed().connect([this] { mostrarPista(); });
  vista_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    get_style_context()->add_class("enfocado");
    return false;
  });
  vista_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    get_style_context()->remove_class("enfocado");
    return false;
  });
  medirLineas();
}

std::string CampoDeVariasLineas::texto() const { return vista_.get_buffer()->get_text(); }

void CampoDeVariasLineas::ponerTexto(const std::string& texto) { vista_.get_buffer()->set_text(texto); }

void CampoDeVariasLineas::on_style_updated() {
  Gtk::Box::on_style_updated();
  medirLineas();
}

void CampoDeVariasLineas::medirLineas() {
  // One line as the view lays it out, so the most lines fit exactly.
  int ancho = 0, linea = 0;
  vista_.create_pango_layout("X")->get_pixel_size(ancho, linea);
  desplazable_.set_min_content_height(linea * minimo_);
  desplazable_.set_max_content_height(linea * maximo_);
}

void CampoDeVariasLineas::enviarConEnter(std::function<void()> enviar) {
  if (!enviar_) vista_.signal_key_press_event().connect(sigc::mem_fun(*this, &CampoDeVariasLineas::alTecla), false);
  enviar_ = std::move(enviar);
}

bool CampoDeVariasLineas::alTecla(GdkEventKey* evento) {
  const bool enter = evento->keyval == GDK_KEY_Return || evento->keyval == GDK_KEY_KP_Enter;
  if (!enter || (evento->state & GDK_SHIFT_MASK)) return false;
  enviar_();
  return true;
}

void CampoDeVariasLineas::mostrarPista() { pista_.set_visible(vista_.get_buffer()->size() == 0); }

}  // namespace zavilo
