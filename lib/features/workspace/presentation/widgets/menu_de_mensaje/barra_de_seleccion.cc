/*
 * Lays out the selection bar once, in its constructor, and asks the question that precedes
 * deleting several messages. The two button helpers give bar buttons the same 48 x 48 size and
 * connect a click only when there is an action to run. The bar reports clicks through the
 * functions it was given and changes nothing itself, so a new count or new actions need a new bar.
 * The question is a separate coroutine that suspends until its dialog closes and hands back the
 * chosen key.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/barra_de_seleccion.h"

#include <atkmm/object.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/desktop/marco_de_ventana.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"

namespace zavilo {
namespace {

// Leaves the button without a child so the caller can add its own drawing. With no text inside,
// the tooltip doubles as the accessible name.
Gtk::Button& boton(const char* nombre, const std::string& tooltip, std::function<void()> accion) {
  auto& b = *Gtk::make_managed<Gtk::Button>();
  b.set_name(nombre);
  b.set_relief(Gtk::RELIEF_NONE);
  b.set_tooltip_text(tooltip);
  b.get_accessible()->set_name(tooltip);
  b.set_size_request(48, 48);
  if (accion) b.signal_clicked().connect(std::move(accion));
  return b;
}

Gtk::Button& botonDeLaBarra(const char* nombre, const char* icono, const std::string& tooltip,
                            std::function<void()> accion, const char* clase = "zavilo-tinta") {
  auto& b = botonDeIcono(nombre, icono, tooltip);
  b.set_size_request(48, 48);
  if (accion) b.signal_clicked().connect(std::move(accion));
  // The colour class goes on the image, not the button, so botonDeIcono must have given the button
  // one.
  b.get_image()->get_style_context()->add_class(clase);
  return b;
}

}  // namespace

BarraDeSeleccion::BarraDeSeleccion(int cantidad, AccionesDeLaBarra a, bool barraDeTelefono)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  set_name("barra-seleccion");
  get_style_context()->add_class("zavilo-barra-seleccion");
  set_size_request(-1, barraDeTelefono ? 56 : 60);
  auto& salir = botonDeLaBarra("seleccion-salir", "go-previous-symbolic", "Salir de la selección", a.salir);
  pack_start(salir, Gtk::PACK_SHRINK);
  auto& cuenta = *Gtk::make_managed<Gtk::Label>(std::to_string(cantidad));
  cuenta.set_name("seleccion-cuenta");
  cuenta.set_margin_start(4);
  cuenta.set_xalign(0);
  cuenta.get_style_context()->add_class("zavilo-titulo-de-barra");
  // Screen readers get a full phrase here, since the visible label is only a bare number.
  cuenta.get_accessible()->set_name(etiquetaDeSeleccion(cantidad));
  // The count is the one child that expands, which pushes the action buttons to the far end.
  pack_start(cuenta, Gtk::PACK_EXPAND_WIDGET);
  if (a.responder)
    pack_start(botonDeLaBarra("seleccion-responder", "mail-reply-sender-symbolic", "Responder", a.responder),
               Gtk::PACK_SHRINK);
  if (a.editar)
    pack_start(botonDeLaBarra("seleccion-editar", "document-edit-symbolic", "Editar", a.editar), Gtk::PACK_SHRINK);
  if (a.destacar) {
    auto& b = boton("seleccion-destacar", a.todosDestacados ? "Quitar destacado" : "Destacar", a.destacar);
    b.add(*Gtk::make_managed<FlorDestacado>(a.todosDestacados, 22));
    pack_start(b, Gtk::PACK_SHRINK);
  }
  pack_start(botonDeLaBarra("seleccion-eliminar", "user-trash-symbolic", "Eliminar", a.eliminar, "zavilo-error"),
             Gtk::PACK_SHRINK);
  if (a.copiar)
    pack_start(botonDeLaBarra("seleccion-copiar", "edit-copy-symbolic", "Copiar", a.copiar), Gtk::PACK_SHRINK);
  if (a.reenviar)
    pack_start(botonDeLaBarra("seleccion-reenviar", "mail-forward-symbolic", "Reenviar", a.reenviar), Gtk::PACK_SHRINK);
  if (a.mas) {
    // Passes no action because the handler needs the button itself to work out its box, so it is
    // connected separately below.
    auto& mas = botonDeLaBarra("seleccion-mas", "view-more-symbolic", "Más opciones", {});
    // The position is read at click time, as the button has no allocation yet while the bar is
    // being built. Capturing the button by reference holds because the handler belongs to that
    // same button.
    mas.signal_clicked().connect([&mas, accion = a.mas] {
      int x = 0, y = 0;
      if (auto* raiz = mas.get_toplevel()) mas.translate_coordinates(*raiz, 0, 0, x, y);
      accion(Gdk::Rectangle(x, y, mas.get_allocated_width(), mas.get_allocated_height()));
    });
    pack_start(mas, Gtk::PACK_SHRINK);
  }
  auto& hueco = *Gtk::make_managed<Gtk::Box>();
  hueco.set_size_request(4, -1);
  pack_start(hueco, Gtk::PACK_SHRINK);
  if (!barraDeTelefono) {
    // Keeps the buttons clear of the window's own controls.
    auto& ventana = *Gtk::make_managed<HuecoDeVentana>();
    ventana.set_size_request(-1, 60);
    pack_start(ventana, Gtk::PACK_SHRINK);
  }
  show_all();
}

// Without a Navegador there is nowhere to show the dialog, and the caller gets the same empty
// result as for a cancellation.
Task<std::optional<std::string>> mostrarEliminarVarios(const Gtk::Widget& contexto, int total, int noEnviados,
                                                       bool paraTodos) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-eliminar-varios", "¿Eliminar " + std::to_string(total) + " mensajes?",
                                          cuerpoDeEliminarVarios(noEnviados).value_or(""));
  dialogo.botones->set_orientation(Gtk::ORIENTATION_VERTICAL);
  dialogo.botones->set_halign(Gtk::ALIGN_END);
  struct Opcion {
    const char* etiqueta;
    const char* clave;
    const char* clase;
    const char* respuesta;
  };
  std::vector<Opcion> opciones;
  // With paraTodos the dialog has three buttons, otherwise two; "all" can't be answered unless it
  // was offered.
  if (paraTodos) opciones.push_back({"Eliminar para todos", "eliminar-varios-todos", "zavilo-destructivo", "all"});
  opciones.push_back({"Eliminar para mí", "eliminar-varios-mi", "zavilo-destructivo", "me"});
  opciones.push_back({"Cancelar", "eliminar-varios-cancelar", "zavilo-apagado", ""});
  for (const Opcion& o : opciones) {
    auto& b = *Gtk::make_managed<Gtk::Button>(o.etiqueta);
    b.set_name(o.clave);
    b.set_size_request(48, 48);
    b.get_style_context()->add_class(o.clase);
    // An empty key closes without a value, which the caller sees as no answer. The others are held
    // as std::string, the type abrir is asked for below.
    b.signal_clicked().connect([&b, r = std::string(o.respuesta)] {
      if (r.empty()) cerrarSiSigueAbierta(b);
      else cerrarSiSigueAbierta(b, r);
    });
    dialogo.botones->pack_start(b, Gtk::PACK_SHRINK);
  }
  dialogo.tarjeta->show_all();
  co_return co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
}

}  // namespace zavilo
