/*
 * Downloads a PDF, opens it as a document and wires the page view to a toolbar, a menu and the
 * keyboard. Mapping the widget starts bajar, which stores the bytes and starts abrirDocumento,
 * which gives the view its document. Each stage only records its outcome in error_, progreso_,
 * bytes_, ilegible_, listo_ or paginas_ and then calls actualizar, which derives the visible body
 * and buttons from them. Code that resumes after a wait first checks the life token, and downloads
 * also check a turn number, so late results are dropped.
 */
#include "features/multimedia/presentation/widgets/visor_pdf_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include "core/desktop/marco_de_ventana.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/ambito_de_foco.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/carga_diferida.h"
#include "core/widgets/pintura.h"
#include "features/multimedia/presentation/widgets/icono_de_medios.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/main_loop.h"
#include "features/multimedia/presentation/widgets/avisos_del_toaster.h"
#include "features/multimedia/services/descargas.h"
#include "features/multimedia/services/guardar_medio.h"

namespace zavilo {
namespace {

// The colour @outline is not defined in this sheet, so another style provider has to supply it.
constexpr const char* kEstilo =
    "#pdf-barra { border-bottom: 1px solid @outline; }"
    "#pdf-titulo { font-size: 14px; font-weight: 600; }"
    "#pdf-paginas { font-size: 11px; }"
    "#pdf-bajando { font-size: 12px; }"
    "#pdf-zoom { border-radius: 12px; }"
    "#pdf-zoom label { font-size: 12px; font-feature-settings: \"tnum\"; }"
    ".zavilo-menu-pdf menuitem { min-height: 48px; }";

constexpr const char* kIlegible = "Este PDF no se puede mostrar acá (puede estar dañado o tener contraseña).";

void boton(Gtk::Button& b, const char* clave, const char* icono, const char* tooltip) {
  prepararBotonDeIcono(b, clave, icono, tooltip, 22);
  b.set_size_request(44, 44);
}

// Fills only the members the caller left empty, so a caller can replace one effect and keep the
// rest. After it, every member can be called or dereferenced without a check.
VisorPdfDialog::Servicios conPorDefecto(VisorPdfDialog::Servicios s) {
  if (!s.bajar) s.bajar = bajarParaVer;
  if (!s.reloj) s.reloj = &Clock::system();
  if (!s.descargar)
    s.descargar = [](const Gtk::Widget& contexto, std::string nombre, std::string url) {
      auto toaster = Toaster::maybeOf(contexto);
      if (!toaster) return;
      auto avisos = std::make_shared<AvisosDelToaster>(*toaster);
      // Parameters instead of captures: they are copied into the coroutine's frame, while the
      // lambda object itself is gone after this statement.
      spawn([](std::shared_ptr<AvisosDelToaster> avisos, std::string nombre, std::string url) -> Task<> {
        co_await guardarMedio(*avisos, std::move(nombre), std::move(url), true);
      }(avisos, std::move(nombre), std::move(url)),
            "[guardar] ");
    };
  if (!s.abrirAfuera)
    s.abrirAfuera = [](const Gtk::Widget& contexto, const BytesDeArchivo* bytes, std::string nombre,
                       std::string url) {
      auto toaster = Toaster::maybeOf(contexto);
      if (!toaster) return;
      auto avisos = std::make_shared<AvisosDelToaster>(*toaster);
      // Bytes already in memory are opened directly; without them the file is fetched by the
      // coroutine below.
      if (bytes) {
        abrirBytesConAppDelSistema(*avisos, *bytes, url, std::move(nombre));
        return;
      }
      spawn([](std::shared_ptr<AvisosDelToaster> avisos, std::string nombre, std::string url) -> Task<> {
        co_await abrirConAppDelSistema(*avisos, std::move(nombre), std::move(url));
      }(avisos, std::move(nombre), std::move(url)),
            "[abrir] ");
    };
  return s;
}

}  // namespace

// Members are initialised in the order the class declares them, and this list depends on it:
// titulo_ reads nombre_ because the parameter has been moved from, and vista_ dereferences the
// clock that conPorDefecto has just guaranteed. Moving those declarations would break it.
VisorPdfDialog::VisorPdfDialog(std::string url, std::string nombre, Servicios servicios)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      url_(std::move(url)),
      nombre_(std::move(nombre)),
      servicios_(conPorDefecto(std::move(servicios))),
      titulo_(nombre_.empty() ? "Documento PDF" : nombre_),
      vista_(*servicios_.reloj) {
  set_name("visor-pdf");
  instalarCss(kEstilo);
  get_style_context()->add_class("zavilo-fondo");
  ambitoDeFoco(*this);
  set_hexpand(true);
  set_vexpand(true);

  // The top bar.
  barra_.set_name("pdf-barra");
  barra_.get_style_context()->add_class("zavilo-superficie");
  barra_.set_size_request(-1, 44);
  boton(cerrar_, "pdf-cerrar", "window-close-symbolic", "Cerrar (Esc)");
  cerrar_.signal_clicked().connect([this] { cerrar(); });
  auto* titulos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  titulos->set_valign(Gtk::ALIGN_CENTER);
  titulo_.set_name("pdf-titulo");
  titulo_.set_xalign(0);
  contador_.set_name("pdf-paginas");
  contador_.get_style_context()->add_class("zavilo-apagado");
  contador_.set_xalign(0);
  titulos->pack_start(titulo_, false, false);
  titulos->pack_start(contador_, false, false);
  boton(alejar_, "pdf-alejar", "zoom-out-symbolic", "Alejar (Ctrl −)");
  alejar_.signal_clicked().connect([this] { alejar(); });
  boton(acercar_, "pdf-acercar", "zoom-in-symbolic", "Acercar (Ctrl +)");
  acercar_.signal_clicked().connect([this] { acercar(); });
  porcentaje_.set_name("pdf-zoom");
  porcentaje_.add(textoDeZoom_);
  porcentaje_.set_relief(Gtk::RELIEF_NONE);
  porcentaje_.set_size_request(52, 44);
  porcentaje_.set_tooltip_text("Ajustar al ancho (Ctrl 0)");
  porcentaje_.get_accessible()->set_name("Zoom actual. Tocar para ajustar al ancho");
  porcentaje_.signal_clicked().connect([this] { ajustarAlAncho(); });
  boton(descargar_, "pdf-descargar", "folder-download-symbolic", "Descargar");
  descargar_.signal_clicked().connect([this] { descargar(); });
  boton(abrirAfuera_, "pdf-abrir-afuera", "document-open-symbolic", "Abrir en otra app");
  abrirAfuera_.signal_clicked().connect([this] { abrirAfuera(); });
  mas_.set_name("pdf-mas");
  mas_.set_tooltip_text("Más opciones");
  mas_.get_accessible()->set_name("Más opciones");
  mas_.set_image(iconoDeMedios("view-more-symbolic", 22));
  mas_.set_relief(Gtk::RELIEF_NONE);
  armarMenu();
  barra_.pack_start(cerrar_, false, false);
  barra_.pack_start(*titulos, true, true, 4);
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&alejar_, &porcentaje_, &acercar_, &descargar_,
                                                            &abrirAfuera_, &mas_})
    barra_.pack_start(*w, false, false);
  alejar_.set_margin_end(0);
  acercar_.set_margin_end(8);
  barra_.set_margin_end(4);
  barra_.signal_size_allocate().connect([this](Gtk::Allocation&) { alCambiarAnchoDeLaBarra(); });
  auto* hueco = Gtk::make_managed<HuecoDeVentana>();
  hueco->add(barra_);
  pack_start(*hueco, false, false);

  // The body: loading, a failure, or the pages.
  auto* cargando = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  cargando->set_halign(Gtk::ALIGN_CENTER);
  cargando->set_valign(Gtk::ALIGN_CENTER);
  progresoBarra_.set_size_request(220, -1);
  progresoBarra_.set_name("pdf-progreso");
  auto* bajando = Gtk::make_managed<Gtk::Label>("Bajando el PDF…");
  bajando->set_name("pdf-bajando");
  bajando->get_style_context()->add_class("zavilo-apagado");
  cargando->pack_start(progresoBarra_, false, false);
  cargando->pack_start(*bajando, false, false);
  cuerpo_.add(*cargando, "cargando");

  auto* sinVista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  sinVista->set_name("pdf-sin-vista");
  sinVista->set_halign(Gtk::ALIGN_CENTER);
  sinVista->set_valign(Gtk::ALIGN_CENTER);
  sinVista->set_border_width(16);
  sinVistaTexto_.set_name("pdf-sin-vista-texto");
  sinVistaTexto_.set_justify(Gtk::JUSTIFY_CENTER);
  sinVistaTexto_.set_line_wrap(true);
  auto* acciones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  acciones->set_halign(Gtk::ALIGN_CENTER);
  reintentar_.set_label("Reintentar");
  reintentar_.set_name("pdf-reintentar");
  reintentar_.set_relief(Gtk::RELIEF_NONE);
  reintentar_.signal_clicked().connect([this] { spawn(bajar(), "[pdf] "); });
  auto* afuera = Gtk::make_managed<Gtk::Button>("Abrir en otra app");
  afuera->set_name("pdf-sin-vista-abrir");
  afuera->set_image(iconoDeMedios("document-open-symbolic", 18));
  afuera->set_always_show_image(true);
  afuera->get_style_context()->add_class("suggested-action");
  afuera->signal_clicked().connect([this] { abrirAfuera(); });
  acciones->pack_start(reintentar_, false, false);
  acciones->pack_start(*afuera, false, false);
  sinVista->pack_start(iconoDeMedios("x-office-document-symbolic", 48), false, false);
  sinVista->pack_start(sinVistaTexto_, false, false);
  sinVista->pack_start(*acciones, false, false);
  cuerpo_.add(*sinVista, "sin-vista");
  cuerpo_.add(vista_, "vista");
  pack_start(cuerpo_, true, true);

  vista_.alDobleToque = [this](double x, double y) { dobleToque(x, y); };
  vista_.signal_cambio().connect([this] { alCambiarVista(); });
  show_all();
  // Has to follow show_all, which makes every child visible, including the ones that the current
  // state and width should hide.
  actualizar();
}

VisorPdfDialog::~VisorPdfDialog() { vida_.dispose(); }

void VisorPdfDialog::on_map() {
  Gtk::Box::on_map();
  // A later map, after the page was hidden and shown again, must not restart the download. The
  // focus taken below lets Escape reach this widget before there is a document.
  if (empezo_) return;
  empezo_ = true;
  grab_focus();
  spawn(bajar(), "[pdf] ");
}

void VisorPdfDialog::on_size_allocate(Gtk::Allocation& caja) {
  Gtk::Box::on_size_allocate(caja);
  alCambiarAnchoDeLaBarra();
}

void VisorPdfDialog::alCambiarAnchoDeLaBarra() {
  // The bar's room is the screen's less the window buttons' gap, which is
  // measured again once a page that slid in comes to rest: the screen keeps
  // its width then, the bar does not.
  const int ancho = barra_.get_allocated_width();
  // GTK reports a width of 1 before the first real allocation. Skipping an unchanged width also
  // ends the cycle in which actualizar shows or hides buttons, that causes a new layout, and the
  // layout calls this again.
  if (ancho <= 1 || anchoAnterior_ == ancho) return;
  anchoAnterior_ = ancho;
  // The bar changes what it holds at 460 pixels, after this layout.
  auto vivo = vida_.token();
  // Changing the visibility of children asks for another layout, which should not happen inside
  // the running one. The dialog may be destroyed before the posted call runs, hence the token.
  postToMainLoop([this, vivo] {
    if (vivo) actualizar();
  });
}

Task<> VisorPdfDialog::bajar() {
  auto vivo = vida_.token();
  // Each call takes a new number and so retires the earlier ones. If the first download has turn 1
  // and a retry makes turno_ 2, a late progress report or failure of the first finds 1 != 2 and is
  // ignored.
  const auto turno = ++turno_;
  // With the error cleared and no bytes held, actualizar goes back to the loading body, and an
  // empty progreso_ makes the bar pulse until the first fraction arrives.
  error_.reset();
  progreso_.reset();
  actualizar();
  try {
    auto bytes = co_await servicios_.bajar(url_, [this, vivo, turno](double p) {
      if (!vivo || turno != turno_) return;
      progreso_ = p;
      actualizar();
    });
    if (!vivo || turno != turno_) co_return;
    // From here the stack shows the page view, although the document is still being opened: the
    // zoom label stays at "—" and the counter stays hidden until abrirDocumento finishes.
    bytes_ = std::move(bytes);
    actualizar();
    spawn(abrirDocumento(), "[pdf] ");
  } catch (const FalloDeDescarga& fallo) {
    if (!vivo || turno != turno_) co_return;
    // This exception carries a reason fit to show as it is; other exceptions go to the log and the
    // user sees a general text.
    error_ = fallo.motivo();
    actualizar();
  } catch (...) {
    if (!vivo || turno != turno_) co_return;
    debugLog("[pdf] ", url_ + ": " + describeError(std::current_exception()));
    error_ = "No se pudo bajar el PDF";
    actualizar();
  }
}

Task<> VisorPdfDialog::abrirDocumento() {
  auto vivo = vida_.token();
  try {
    auto documento = co_await DocumentoPdf::abrir(*bytes_);
    if (!vivo) co_return;
    // The page count and listo_ are set before the view gets the document, so a change signal sent
    // while it is being installed already finds both.
    paginas_ = static_cast<int>(documento->paginas().size());
    listo_ = true;
    vista_.ponerDocumento(std::move(documento));
    actualizar();
    vista_.grab_focus();
  } catch (...) {
    if (!vivo) co_return;
    debugLog("[pdf] ", "no se pudo abrir: " + describeError(std::current_exception()));
    // bytes_ is kept, so opening in another application still works with the copy in memory.
    ilegible_ = true;
    actualizar();
  }
}

void VisorPdfDialog::alCambiarVista() {
  // listo_ is set only after paginas_, so passing this check also makes the dereference of
  // paginas_ below valid. Only the two texts that follow the view are renewed here, not the whole
  // layout.
  if (!listo_) return;
  textoDeZoom_.set_text(textoDeZoom(vista_.transformacion().zoom));
  contador_.set_text("Página " + std::to_string(vista_.paginaActual().value_or(1)) + " de " +
                     std::to_string(*paginas_));
}

// Derives all visibility from the current state and can be called at any time, any number of
// times. At a bar width of 460 the separate buttons show; at 459 they give way to the menu, while
// the percentage button depends only on the bytes being held.
void VisorPdfDialog::actualizar() {
  const bool ancho = barra_.get_allocated_width() >= kAnchoDeBarraCompleta;
  const bool conZoom = cargado();
  alejar_.set_visible(ancho && conZoom);
  acercar_.set_visible(ancho && conZoom);
  porcentaje_.set_visible(conZoom);
  descargar_.set_visible(ancho);
  abrirAfuera_.set_visible(ancho);
  mas_.set_visible(!ancho);
  textoDeZoom_.set_text(listo_ ? textoDeZoom(vista_.transformacion().zoom) : "—");
  contador_.set_visible(paginas_.has_value());
  if (paginas_)
    contador_.set_text("Página " + std::to_string(vista_.paginaActual().value_or(1)) + " de " +
                       std::to_string(*paginas_));

  for (auto* item : itemsDeZoom_) item->set_visible(conZoom);

  // The order of the tests decides the body: an error wins over everything, then missing bytes
  // mean loading, then an unreadable document, and the pages come last.
  if (error_) {
    sinVistaTexto_.set_text(*error_);
    reintentar_.set_visible(true);
    cuerpo_.set_visible_child("sin-vista");
  } else if (!bytes_) {
    // A known fraction stops the pulsing, which would otherwise fight with it over the bar.
    // Without one the timer is started only if it is not running, since actualizar is called
    // repeatedly during loading.
    if (progreso_) {
      pulso_.cancel();
      progresoBarra_.set_fraction(*progreso_);
    } else if (!pulso_.isActive()) {
      pulso_ = servicios_.reloj->startPeriodic(Millis(120), [this] { progresoBarra_.pulse(); });
    }
    cuerpo_.set_visible_child("cargando");
  } else if (ilegible_) {
    pulso_.cancel();
    sinVistaTexto_.set_text(kIlegible);
    // The download itself succeeded, so no retry is offered; opening the file elsewhere remains.
    reintentar_.set_visible(false);
    cuerpo_.set_visible_child("sin-vista");
  } else {
    pulso_.cancel();
    cuerpo_.set_visible_child("vista");
  }
}

void VisorPdfDialog::armarMenu() {
  // The menu of narrow windows holds the same actions, each run after it closes.
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  menu->get_style_context()->add_class("zavilo-menu-pdf");
  auto item = [&](const char* texto, const char* icono, void (VisorPdfDialog::*accion)()) -> Gtk::MenuItem& {
    auto* i = Gtk::make_managed<Gtk::MenuItem>();
    auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto& imagen = iconoDeMedios(icono, 20);
    imagen.get_style_context()->add_class("zavilo-apagado");
    auto* rotulo = Gtk::make_managed<Gtk::Label>(texto);
    rotulo->set_ellipsize(Pango::ELLIPSIZE_END);
    rotulo->set_xalign(0);
    fila->pack_start(imagen, false, false);
    fila->pack_start(*rotulo, true, true);
    i->add(*fila);
    i->signal_activate().connect([this, accion] {
      // Posting lets the menu finish closing before the action moves the focus or opens something.
      // The guard drops the action if the viewer is destroyed in between.
      postToMainLoop(vida_.guard([this, accion] { (this->*accion)(); }));
    });
    menu->append(*i);
    return *i;
  };
  itemsDeZoom_ = {&item("Acercar", "zoom-in-symbolic", &VisorPdfDialog::acercar),
                  &item("Alejar", "zoom-out-symbolic", &VisorPdfDialog::alejar),
                  &item("Ajustar al ancho", "zoom-fit-best-symbolic", &VisorPdfDialog::ajustarAlAncho)};
  auto* divisor = Gtk::make_managed<Gtk::SeparatorMenuItem>();
  menu->append(*divisor);
  // The divider is kept with the zoom items so that it hides with them; otherwise the menu would
  // begin with a stray line.
  itemsDeZoom_.push_back(divisor);
  item("Descargar", "folder-download-symbolic", &VisorPdfDialog::descargar);
  item("Abrir en otra app", "document-open-symbolic", &VisorPdfDialog::abrirAfuera);
  menu->show_all();
  mas_.set_popup(*menu);
}

void VisorPdfDialog::irAZoom(double zoom, double px, double py) {
  // Starts from the view's destination and not from what is on screen, so quick presses during an
  // animation add up. px and py are the middle of the view for buttons and keys, and the touched
  // point for a double tap.
  vista_.animarHacia(zoomEn(vista_.destino(), zoom, px, py));
  vista_.grab_focus();
}

// Goes to the first step above the destination zoom, which relies on pasos() being in ascending
// order. With steps 1, 1.5 and 2 and a destination of 1.5, it picks 2; at 2 nothing happens. The
// 1e-6 margin keeps a rounding difference from choosing the current step again.
void VisorPdfDialog::acercar() {
  if (!hayDocumento()) return;
  const double z = vista_.destino().zoom;
  for (double p : vista_.pasos())
    if (p > z + 1e-6) return irAZoom(p, vista_.get_allocated_width() / 2.0, vista_.get_allocated_height() / 2.0);
}

void VisorPdfDialog::alejar() {
  if (!hayDocumento()) return;
  const double z = vista_.destino().zoom;
  // Held in a variable so that rbegin and rend belong to the same list. Walking backwards finds
  // the nearest lower step: from 1.2, with steps 1, 1.5 and 2, it is 1.
  auto pasos = vista_.pasos();
  for (auto it = pasos.rbegin(); it != pasos.rend(); ++it)
    if (*it < z - 1e-6)
      return irAZoom(*it, vista_.get_allocated_width() / 2.0, vista_.get_allocated_height() / 2.0);
}

void VisorPdfDialog::ajustarAlAncho() {
  if (!hayDocumento()) return;
  vista_.ajustarAlAncho();
  vista_.grab_focus();
}

void VisorPdfDialog::dobleToque(double x, double y) {
  if (!hayDocumento() || !vista_.ajuste()) return;
  // An empty result means there is no zoom step to go to, and the double tap then fits the page to
  // the width.
  if (auto objetivo = objetivoDeDobleToque(vista_.destino().zoom, vista_.ajuste(), vista_.pasos()))
    irAZoom(*objetivo, x, y);
  else
    ajustarAlAncho();
}

void VisorPdfDialog::descargar() { servicios_.descargar(*this, nombre_, url_); }

void VisorPdfDialog::abrirAfuera() {
  // The pointer borrows from bytes_ and is null until the download has finished, which tells the
  // service to fetch the file by itself.
  servicios_.abrirAfuera(*this, bytes_ ? &*bytes_ : nullptr, nombre_, url_);
}

void VisorPdfDialog::cerrar() {
  if (auto* n = Navegador::de(*this)) n->descartar(*this);
}

bool VisorPdfDialog::on_key_press_event(GdkEventKey* evento) {
  const guint k = evento->keyval;
  if (k == GDK_KEY_Escape) {
    cerrar();
    return true;
  }
  // These shortcuts are consumed even without a document, when the zoom methods simply return;
  // other Ctrl or Meta combinations go on to the base class.
  if (evento->state & (GDK_CONTROL_MASK | GDK_META_MASK)) {
    if (k == GDK_KEY_equal || k == GDK_KEY_plus || k == GDK_KEY_KP_Add) acercar();
    else if (k == GDK_KEY_minus || k == GDK_KEY_KP_Subtract) alejar();
    else if (k == GDK_KEY_0 || k == GDK_KEY_KP_0) ajustarAlAncho();
    else return Gtk::Box::on_key_press_event(evento);
    return true;
  }
  if (!hayDocumento()) return Gtk::Box::on_key_press_event(evento);
  // The switch sets either a page jump or a shift, never both, and unknown keys leave before the
  // view takes the focus.
  std::optional<TeclaDePagina> pagina;
  double dx = 0, dy = 0;
  switch (k) {
    case GDK_KEY_Page_Down: pagina = TeclaDePagina::siguiente; break;
    case GDK_KEY_Page_Up: pagina = TeclaDePagina::anterior; break;
    case GDK_KEY_Home: pagina = TeclaDePagina::primera; break;
    case GDK_KEY_End: pagina = TeclaDePagina::ultima; break;
    // The shift moves the page, not the viewpoint: Down lowers ty so that the content rises, and
    // Right lowers tx in the same way.
    case GDK_KEY_Down: dy = -VistaDePdf::kPasoDeFlecha; break;
    case GDK_KEY_Up: dy = VistaDePdf::kPasoDeFlecha; break;
    case GDK_KEY_Left: dx = VistaDePdf::kPasoDeFlecha; break;
    case GDK_KEY_Right: dx = -VistaDePdf::kPasoDeFlecha; break;
    default: return Gtk::Box::on_key_press_event(evento);
  }
  vista_.grab_focus();
  if (pagina) {
    // The jump counts from the page the view is heading to, so repeated presses during an
    // animation advance one after another.
    vista_.irAPagina(paginaDestino(*pagina, vista_.paginaDelDestino(), paginas_));
  } else {
    auto t = vista_.destino();
    vista_.ponerTransformacion({t.zoom, t.tx + dx, t.ty + dy});
  }
  return true;
}

Task<> mostrarVisorPdf(const Gtk::Widget& contexto, std::string nombre, std::string url) {
  // contexto is used only here, before the first suspension, so the caller's widget need not
  // outlive the wait.
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  // The viewer's part loads on first use; the page shows a progress circle meanwhile.
  auto* pagina = Gtk::make_managed<CargaDiferida>(bibVisorPdf(), [url = std::move(url), nombre = std::move(nombre)]() -> Gtk::Widget& {
    // The constructor takes the URL first and the name second, the reverse of this function's
    // parameters; both are strings, so the compiler would not notice a swap.
    return *Gtk::make_managed<VisorPdfDialog>(url, nombre);
  });
  co_await navegador->push(*pagina);
}

}  // namespace zavilo
