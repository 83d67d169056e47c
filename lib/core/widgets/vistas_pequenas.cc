#include "core/widgets/vistas_pequenas.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>

#include "core/utils/reglas_de_vistas.h"

namespace zavilo {
namespace {

void ponerTexto(Gtk::Label& label, const std::string& valor) {
  ponerTextoSiCambia(label, valor);
  // A long word (a search of one long string) breaks too, inside the width.
  label.set_line_wrap_mode(cortaDentroDePalabras(valor) ? Pango::WRAP_WORD_CHAR : Pango::WRAP_WORD);
}

Gtk::Label& texto(const std::string& valor, const char* clase, float alineacion) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  ponerTexto(*label, valor);
  label->get_style_context()->add_class(clase);
  label->set_line_wrap(true);
  label->set_justify(alineacion == 0.5f ? Gtk::JUSTIFY_CENTER : Gtk::JUSTIFY_LEFT);
  label->set_xalign(alineacion);
  label->set_max_width_chars(40);
  return *label;
}

Gtk::Button& botonConIcono(const std::string& etiqueta, const std::string& icono, const char* nombre,
                           const char* clase) {
  auto* boton = Gtk::make_managed<Gtk::Button>(etiqueta);
  boton->set_name(nombre);
  boton->get_style_context()->add_class(clase);
  if (!icono.empty()) {
    auto* imagen = Gtk::make_managed<Gtk::Image>();
    imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
    imagen->set_pixel_size(18);
    boton->set_image(*imagen);
    boton->set_always_show_image(true);
  }
  return *boton;
}

}  // namespace

EmptyState::EmptyState(OpcionesDeEstadoVacio opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), opciones_(std::move(opciones)) {
  set_name("estado-vacio");
  get_style_context()->add_class("zavilo-estado-vacio");
  const bool conAccion = opciones_.accion && opciones_.alAccionar;
  const std::string iconoDeAccion = opciones_.iconoDeAccion.value_or("list-add-symbolic");
  if (opciones_.compacto) {
    get_style_context()->add_class("zavilo-compacto");
    set_margin_start(16);
    set_margin_end(16);
    set_margin_top(12);
    set_margin_bottom(12);
    set_spacing(2);
    titulo_ = &texto(opciones_.titulo, "zavilo-titulo", 0);
    pack_start(*titulo_, Gtk::PACK_SHRINK);
    if (opciones_.mensaje) {
      mensaje_ = &texto(*opciones_.mensaje, "zavilo-mensaje", 0);
      pack_start(*mensaje_, Gtk::PACK_SHRINK);
    }
    if (conAccion) {
      Gtk::Button& boton = botonConIcono(*opciones_.accion, iconoDeAccion, "estado-vacio-accion", "zavilo-texto");
      boton.set_halign(Gtk::ALIGN_START);
      boton.set_size_request(-1, 44);
      boton.signal_clicked().connect([this] { opciones_.alAccionar(); });
      pack_start(boton, Gtk::PACK_SHRINK);
    }
    show_all();
    return;
  }
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  set_margin_start(24);
  set_margin_end(24);
  set_margin_top(24);
  set_margin_bottom(24);
  Gtk::Widget* dibujo = nullptr;
  if (opciones_.icono) {
    auto* imagen = Gtk::make_managed<Gtk::Image>();
    imagen->set_from_icon_name(*opciones_.icono, Gtk::ICON_SIZE_DIALOG);
    imagen->set_pixel_size(34);
    dibujo = imagen;
  } else if (opciones_.iconoPropio) {
    dibujo = opciones_.iconoPropio;
    dibujo->set_size_request(34, 34);
  }
  if (dibujo) {
    auto* circulo = Gtk::make_managed<Gtk::Box>();
    circulo->set_name("estado-vacio-icono");
    circulo->get_style_context()->add_class("zavilo-circulo-de-icono");
    circulo->set_size_request(72, 72);
    circulo->set_halign(Gtk::ALIGN_CENTER);
    dibujo->set_halign(Gtk::ALIGN_CENTER);
    dibujo->set_valign(Gtk::ALIGN_CENTER);
    circulo->set_center_widget(*dibujo);
    circulo->set_margin_bottom(16);
    pack_start(*circulo, Gtk::PACK_SHRINK);
  }
  titulo_ = &texto(opciones_.titulo, "zavilo-titulo", 0.5f);
  pack_start(*titulo_, Gtk::PACK_SHRINK);
  if (opciones_.mensaje) {
    mensaje_ = &texto(*opciones_.mensaje, "zavilo-mensaje", 0.5f);
    mensaje_->set_margin_top(8);
    pack_start(*mensaje_, Gtk::PACK_SHRINK);
  }
  if (conAccion) {
    Gtk::Button& boton = botonConIcono(*opciones_.accion, iconoDeAccion, "estado-vacio-accion", "zavilo-lleno");
    boton.set_halign(Gtk::ALIGN_CENTER);
    boton.set_margin_top(20);
    boton.signal_clicked().connect([this] { opciones_.alAccionar(); });
    pack_start(boton, Gtk::PACK_SHRINK);
  }
  if (opciones_.accionSecundaria && opciones_.alAccionSecundaria) {
    Gtk::Button& boton = botonConIcono(*opciones_.accionSecundaria, "", "estado-vacio-secundaria", "zavilo-texto");
    boton.set_halign(Gtk::ALIGN_CENTER);
    boton.set_margin_top(4);
    boton.signal_clicked().connect([this] { opciones_.alAccionSecundaria(); });
    pack_start(boton, Gtk::PACK_SHRINK);
  }
  show_all();
}

void EmptyState::ponerTextos(const std::string& titulo, const std::string& mensaje) {
  ponerTexto(*titulo_, titulo);
  if (mensaje_ != nullptr) ponerTexto(*mensaje_, mensaje);
}

void pintarFlor(const Cairo::RefPtr<Cairo::Context>& cr, double ancho, double alto, bool rellena) {
  const GeometriaDeFlor g = GeometriaDeFlor::para(ancho, alto);
  cr->save();
  cr->translate(g.dx, g.dy);
  cr->scale(g.escala, g.escala);
  cr->set_line_width(1.8);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  cr->set_antialias(Cairo::ANTIALIAS_DEFAULT);
  cr->move_to(4, 2.5);
  cr->line_to(6.8, 2.5);
  cr->curve_to(8.4, 2.5, 9.4, 4.1, 9.4, 6.2);
  cr->curve_to(9.4, 4.1, 10.6, 2.5, 12, 2.5);
  cr->curve_to(13.4, 2.5, 14.6, 4.1, 14.6, 6.2);
  cr->curve_to(14.6, 4.1, 15.6, 2.5, 17.2, 2.5);
  cr->line_to(20, 2.5);
  cr->line_to(20, 15.7);
  cr->curve_to(20, 17.25, 18.75, 18.5, 17.2, 18.5);
  cr->line_to(14.9, 18.5);
  cr->line_to(14.9, 15.6);
  // The notch: half a circle through (12, 12.7), counter-clockwise on screen.
  cr->arc_negative(12, 15.6, 2.9, 0, M_PI);
  cr->line_to(9.1, 18.5);
  cr->line_to(6.8, 18.5);
  cr->curve_to(5.25, 18.5, 4, 17.25, 4, 15.7);
  cr->close_path();
  if (rellena) cr->fill_preserve();
  cr->stroke();
  cr->move_to(9.1, 18.5);
  cr->line_to(9.1, 21.5);
  cr->move_to(14.9, 18.5);
  cr->line_to(14.9, 21.5);
  cr->stroke();
  cr->restore();
}

FlorDestacado::FlorDestacado(bool rellena, std::optional<int> tamano, std::optional<std::string> color,
                             std::optional<std::string> etiqueta)
    : rellena_(rellena) {
  set_name("flor-destacado");
  const int lado = tamano.value_or(24);
  set_size_request(lado, lado);
  if (color) color_ = Gdk::RGBA(*color);
  AtkObject* accesible = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  if (etiqueta) {
    atk_object_set_role(accesible, ATK_ROLE_IMAGE);
    atk_object_set_name(accesible, etiqueta->c_str());
  } else {
    // Decoration only: nothing for a screen reader to say.
    atk_object_set_role(accesible, ATK_ROLE_REDUNDANT_OBJECT);
  }
}

void FlorDestacado::ponerRellena(bool rellena) {
  if (rellena == rellena_) return;
  rellena_ = rellena;
  queue_draw();
}

bool FlorDestacado::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Gdk::RGBA color = color_.value_or(get_style_context()->get_color(get_state_flags()));
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  pintarFlor(cr, get_allocated_width(), get_allocated_height(), rellena_);
  return true;
}

InsigniaDeNoLeidos::InsigniaDeNoLeidos(Gtk::Widget& icono, std::string colorDeBorde) {
  set_name("insignia");
  // Room above the icon for the badge, which rises 11 px over its top edge.
  icono.set_margin_top(11);
  icono.set_halign(Gtk::ALIGN_START);
  icono.set_valign(Gtk::ALIGN_START);
  add(icono);
  insignia_.set_name("insignia-no-leidos");
  insignia_.get_style_context()->add_class("zavilo-insignia");
  auto borde = Gtk::CssProvider::create();
  borde->load_from_data("label { border: 2px solid " + colorDeBorde + "; }");
  insignia_.get_style_context()->add_provider(borde, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  add_overlay(insignia_);
  set_overlay_pass_through(insignia_, true);
  // The badge takes its whole width past the icon's right edge, as a badge
  // does, without widening the icon's place: a count arriving never moves
  // what stands around it.
  signal_get_child_position().connect(
      [this](Gtk::Widget* hijo, Gdk::Rectangle& lugar) {
        if (hijo != &insignia_) return false;
        int minimo = 0, natural = 0;
        insignia_.get_preferred_width(minimo, natural);
        int alto = 0, altoNatural = 0;
        insignia_.get_preferred_height(alto, altoNatural);
        lugar = Gdk::Rectangle(kDesdeElBorde, 0, natural, altoNatural);
        return true;
      },
      false);
  icono.show();
  show();
}

void InsigniaDeNoLeidos::ponerCantidad(int cantidad) {
  const std::string texto = textoDeInsignia(cantidad);
  insignia_.set_text(texto);
  insignia_.set_visible(!texto.empty());
}

void ponerTextoSiCambia(Gtk::Label& label, const std::string& texto) {
  if (label.get_text() != texto) label.set_text(texto);
}

void textoCompletoSiSeCorta(Gtk::Label& label, std::string completo) {
  label.signal_size_allocate().connect([&label, completo = std::move(completo)](Gtk::Allocation&) {
    const bool cortado = label.get_layout()->is_ellipsized();
    if (cortado == label.get_has_tooltip()) return;
    if (cortado) label.set_tooltip_text(completo);
    else label.set_has_tooltip(false);
  });
}

}  // namespace zavilo
