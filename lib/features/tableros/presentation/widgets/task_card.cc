#include "features/tableros/presentation/widgets/task_card.h"

#include <cmath>

#include <glibmm/markup.h>
#include <gtkmm/fixed.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/config/api_config.h"
#include "core/media/superficie_de_imagen.h"
#include "core/theme/cuadros.h"
#include "core/utils/utf16.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/pintura.h"
#include "core/widgets/presion_larga.h"
#include "core/widgets/user_avatar.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/domain/marcas_de_movida.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/marcas_de_equipo.h"

namespace zavilo {
namespace {

constexpr double kPulsoMs = MarcasDeMovida::kPulsoMs;

Gtk::Label& etiqueta(const std::string& texto, std::initializer_list<const char*> clases = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  for (const char* clase : clases) label->get_style_context()->add_class(clase);
  return *label;
}


Gtk::Widget& insignia(const char* clase, const std::string& iconoNombre, const std::optional<std::string>& texto) {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  caja->get_style_context()->add_class(clase);
  caja->set_valign(Gtk::ALIGN_START);
  caja->pack_start(iconoDeTablero(iconoNombre, 14), Gtk::PACK_SHRINK);
  if (texto) caja->pack_start(etiqueta(*texto, {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  caja->show_all();
  return *caja;
}

}  // namespace

void showTaskErrorNotice(const Toaster& toaster, std::string texto) {
  toaster.mostrar(std::move(texto), {.duracion = Millis(2500), .error = true});
}

// ---------------------------------------------------------------------------
// The moved pulse

class TaskMovedPulse::Borde : public Lienzo {
 public:
  double valor = 1;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (valor >= 1) return false;
    trazarRectanguloRedondeado(cr, 1, 1, get_allocated_width() - 2, get_allocated_height() - 2, 12);
    usarColor(cr->cobj(), colorDelTema(*this, "primary", ZaviloColors::light().primary), 1 - valor);
    cr->set_line_width(2);
    cr->stroke();
    return false;
  }
};

TaskMovedPulse::TaskMovedPulse(const std::string& id, const std::string& lugar, Gtk::Widget& contenido) {
  add(contenido);
  const auto edad = MarcasDeMovida::delProceso().tomarPulso(id, lugar);
  pulsa_ = edad.has_value();
  // Only a card that pulses pays for the border and its frames: boards
  // build many cards at once.
  if (!pulsa_) return;
  borde_ = Gtk::make_managed<Borde>();
  cuadros_ = std::make_unique<CuadrosDeWidget>(*this);
  add_overlay(*borde_);
  set_overlay_pass_through(*borde_, true);
  borde_->set_name("tarjeta-pulso");
  borde_->valor = static_cast<double>(*edad) / kPulsoMs;
  // Frames come only once the card is on screen.
  signal_map().connect([this] {
    if (borde_->valor >= 1 || cuadro_.isActive()) return;
    if (!hayAnimaciones(*this)) {
      borde_->valor = 1;
      borde_->queue_draw();
      return;
    }
    inicio_.reset();
    cuadro_ = cuadros_->cadaCuadro([this](std::int64_t ms) {
      if (!inicio_) inicio_ = ms - static_cast<std::int64_t>(borde_->valor * kPulsoMs);
      borde_->valor = std::min(1.0, static_cast<double>(ms - *inicio_) / kPulsoMs);
      borde_->queue_draw();
      if (borde_->valor >= 1) cuadro_.cancel();
    });
  });
}

TaskMovedPulse::~TaskMovedPulse() { cuadro_.cancel(); }

// ---------------------------------------------------------------------------
// The card

TaskCard::TaskCard(const TaskCardData& data, OpcionesDeTarjeta opciones)
    : Glib::ObjectBase("ZaviloTaskCard"), opciones_(std::move(opciones)) {
  instalarEstilosDeTablero();
  set_name("tarjeta-de-tarea");
  set_visible_window(true);
  get_style_context()->add_class("tablero-tarjeta");
  Gtk::Widget& cuerpo = contenido(data);
  cuerpo.set_opacity(opciones_.dimmed ? 0.6 : 1);
  if (opciones_.id) {
    pulso_ = Gtk::make_managed<TaskMovedPulse>(*opciones_.id, opciones_.lugar, cuerpo);
    add(*pulso_);
  } else {
    add(cuerpo);
  }
  if (opciones_.onTap) {
    activableConTeclado(*this, data.title.empty() ? "Tarea" : data.title, opciones_.onTap);
    auto toque = Gtk::GestureMultiPress::create(*this);
    toque->set_button(GDK_BUTTON_PRIMARY);
    toque->signal_released().connect([this](int, double, double) {
      if (PresionLarga::presionTomada() || (presion_ && presion_->tomarClic()) || ArrastreEnVentana::piezaEnElAire())
        return;
      opciones_.onTap();
    });
    mantenerConElWidget(*this, toque);
  }
  if (opciones_.onLongPress) presion_ = std::make_unique<PresionLarga>(*this, Clock::system(), opciones_.onLongPress);
  show_all();
}

TaskCard::~TaskCard() = default;

// The long press's action is also the menu key's and the secondary click's.
bool TaskCard::on_key_press_event(GdkEventKey* evento) {
  const bool menu = evento->keyval == GDK_KEY_Menu || (evento->keyval == GDK_KEY_F10 && (evento->state & GDK_SHIFT_MASK));
  if (menu && opciones_.onLongPress) {
    opciones_.onLongPress();
    return true;
  }
  return ZonaActivable::on_key_press_event(evento);
}

bool TaskCard::on_button_press_event(GdkEventButton* evento) {
  if (evento->button == GDK_BUTTON_SECONDARY && evento->type == GDK_BUTTON_PRESS && opciones_.onLongPress) {
    opciones_.onLongPress();
    return true;
  }
  return ZonaActivable::on_button_press_event(evento);
}

Gtk::Widget& TaskCard::contenido(const TaskCardData& data) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  caja.set_size_request(-1, 44);
  caja.get_style_context()->add_class("tablero-tarjeta-cuerpo");
  if (data.coverPhoto) {
    auto& portada = *Gtk::make_managed<Gtk::Overlay>();
    portada.set_name("tarjeta-portada");
    ImagenDeRed::Opciones foto;
    foto.url = ApiConfig::mediaUrl(json::optionalText(*data.coverPhoto, "mediaUrl")).value_or("");
    foto.alto = 112;
    foto.anchoDeDecodificacion = 512;
    foto.altoDeDecodificacion = 112;
    foto.descripcion = "Portada";
    portada.add(*Gtk::make_managed<ImagenDeRed>(foto));
    portada.set_size_request(-1, 112);
    if (data.photoCount > 1) {
      auto& cuenta = insignia("tablero-insignia-fotos", "image-x-generic-symbolic", std::to_string(data.photoCount));
      cuenta.set_halign(Gtk::ALIGN_END);
      cuenta.set_valign(Gtk::ALIGN_END);
      portada.add_overlay(cuenta);
    }
    caja.pack_start(portada, Gtk::PACK_SHRINK);
  }

  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  Gtk::Label& titulo = etiqueta(data.title, {"zavilo-negrita", "zavilo-tinta"});
  titulo.set_name("tarjeta-titulo");
  titulo.set_line_wrap(true);
  titulo.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  titulo.set_lines(2);
  titulo.set_max_width_chars(1);
  titulo.set_valign(Gtk::ALIGN_START);
  fila.pack_start(titulo, Gtk::PACK_EXPAND_WIDGET);
  if (data.isQuestion) fila.pack_start(taskQuestionBadge(data.answered, true), Gtk::PACK_SHRINK);
  if (data.critical) fila.pack_start(taskPriorityBadge(), Gtk::PACK_SHRINK);
  caja.pack_start(fila, Gtk::PACK_SHRINK);

  if (const std::string nota(trim(data.description)); !nota.empty()) {
    Gtk::Label& descripcion = etiqueta(nota, {"zavilo-apagado"});
    descripcion.set_name("tarjeta-descripcion");
    descripcion.set_line_wrap(true);
    descripcion.set_lines(2);
    descripcion.set_max_width_chars(1);
    caja.pack_start(descripcion, Gtk::PACK_SHRINK);
  }
  if (data.desdeEquipo) caja.pack_start(*Gtk::make_managed<PastillaDesdeEquipo>(*data.desdeEquipo), Gtk::PACK_SHRINK);

  if (data.originLabel || !data.dueText.empty()) {
    auto& datos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    if (data.originLabel) {
      datos.pack_start(iconoDeTablero("mail-unread-symbolic", 14), Gtk::PACK_SHRINK);
      datos.pack_start(etiqueta(*data.originLabel, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
    }
    if (!data.dueText.empty()) {
      datos.pack_start(iconoDeTablero(data.overdue ? "appointment-missed-symbolic" : "x-office-calendar-symbolic", 14),
                       Gtk::PACK_SHRINK);
      Gtk::Label& fecha = etiqueta(data.dueText, {"zavilo-apagado"});
      if (data.overdue) {
        fecha.set_name("tarjeta-vencida");
        fecha.get_style_context()->add_class("tablero-vencida");
        datos.get_style_context()->add_class("tablero-vencida");
      }
      datos.pack_start(fecha, Gtk::PACK_SHRINK);
    }
    caja.pack_start(datos, Gtk::PACK_SHRINK);
  }

  const bool conAvance = data.checklistTotal >= 1 || data.progress > 0;
  if (conAvance || !data.assignees.empty() || data.creator) {
    auto& pie = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    if (data.creator) pie.pack_start(taskCreatorAvatar(*data.creator, 11), Gtk::PACK_SHRINK);
    if (conAvance) {
      Gtk::Widget& barra = taskProgressBar(data.progress, 6);
      barra.set_valign(Gtk::ALIGN_CENTER);
      pie.pack_start(barra, Gtk::PACK_EXPAND_WIDGET);
      if (data.checklistTotal >= 1) pie.pack_start(iconoDeTablero("view-list-symbolic", 14), Gtk::PACK_SHRINK);
      pie.pack_start(etiqueta(data.progressLabel(), {"zavilo-apagado"}), Gtk::PACK_SHRINK);
    } else {
      pie.pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
    }
    if (!data.assignees.empty()) pie.pack_start(taskAssigneeAvatars(data.assignees, 3, 11), Gtk::PACK_SHRINK);
    caja.pack_start(pie, Gtk::PACK_SHRINK);
  }
  caja.show_all();
  return caja;
}

// ---------------------------------------------------------------------------
// Column header

TaskColumnHeader::TaskColumnHeader(OpcionesDeEncabezado opciones) : opciones_(std::move(opciones)) {
  instalarEstilosDeTablero();
  set_visible_window(false);
  set_app_paintable(true);
  if (opciones_.surfaceKey) set_name(*opciones_.surfaceKey);
  get_accessible()->set_role(Atk::ROLE_HEADING);
  const RellenoDeEncabezado relleno = RellenoDeEncabezado::de(opciones_.color);
  char tinta[8];
  std::snprintf(tinta, sizeof tinta, "#%06X", static_cast<unsigned>(relleno.tinta & 0xFFFFFF));
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_size_request(-1, 44);
  fila.property_margin() = 0;
  fila.set_margin_start(12);
  fila.set_margin_end(8);
  if (opciones_.leading)
    if (Gtk::Widget* antes = opciones_.leading(relleno.tinta)) fila.pack_start(*antes, Gtk::PACK_SHRINK);
  if (opciones_.icon) {
    Gtk::Image& imagen = iconoDeTablero(*opciones_.icon, 16);
    if (auto pixbuf = iconoTenido(*opciones_.icon, 16, relleno.tinta)) imagen.set(pixbuf);
    fila.pack_start(imagen, Gtk::PACK_SHRINK);
  } else {
    auto& punto = *Gtk::make_managed<Gtk::Label>();
    punto.set_markup(std::string("<span foreground=\"") + tinta + "\">●</span>");
    fila.pack_start(punto, Gtk::PACK_SHRINK);
  }
  auto& nombre = etiqueta("");
  nombre.set_markup(std::string("<span foreground=\"") + tinta + "\" weight=\"bold\">" +
                    Glib::Markup::escape_text(opciones_.name) + "</span>");
  fila.pack_start(nombre, Gtk::PACK_EXPAND_WIDGET);
  auto& contador = *Gtk::make_managed<Gtk::Label>();
  contador.set_name("encabezado-contador");
  contador.get_style_context()->add_class("tablero-contador");
  contador.set_markup(std::string("<span foreground=\"") + tinta + "\" weight=\"bold\">" +
                      std::to_string(opciones_.count) + "</span>");
  fila.pack_start(contador, Gtk::PACK_SHRINK);
  if (opciones_.trailing)
    if (Gtk::Widget* despues = opciones_.trailing(relleno.tinta)) fila.pack_start(*despues, Gtk::PACK_SHRINK);
  add(fila);
  get_accessible()->set_name(opciones_.name);
  show_all();
}

bool TaskColumnHeader::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = get_allocated_width(), alto = get_allocated_height(), r = opciones_.topRadius;
  cr->move_to(0, alto);
  cr->line_to(0, r);
  cr->arc(r, r, r, M_PI, 1.5 * M_PI);
  cr->arc(ancho - r, r, r, 1.5 * M_PI, 2 * M_PI);
  cr->line_to(ancho, alto);
  cr->close_path();
  usarColor(cr->cobj(), RellenoDeEncabezado::de(opciones_.color).relleno);
  cr->fill();
  return Gtk::EventBox::on_draw(cr);
}

// ---------------------------------------------------------------------------
// Badges, bar and avatars

Gtk::Widget& taskPriorityBadge() {
  return insignia("tablero-insignia-importante", "dialog-warning-symbolic", std::string("Importante"));
}

Gtk::Widget& taskQuestionBadge(bool answered, bool compact) {
  const std::string texto = answered ? "Respondida" : "Pregunta";
  Gtk::Widget& badge = insignia("tablero-insignia-pregunta", answered ? "object-select-symbolic" : "dialog-question-symbolic",
                                compact ? std::nullopt : std::optional(texto));
  if (compact) {
    badge.set_tooltip_text(texto);
    badge.get_accessible()->set_name(texto);
  }
  return badge;
}

Gtk::Widget& taskProgressBar(double value, int height) {
  class Barra : public Lienzo {
   public:
    explicit Barra(double valor) : valor_(valor) {}

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
      const double ancho = get_allocated_width(), alto = get_allocated_height();
      trazarRectanguloRedondeado(cr, 0, 0, ancho, alto, alto / 2);
      usarColor(cr->cobj(), colorDelTema(*this, "outline", ZaviloColors::light().outline));
      cr->fill();
      const double lleno = std::clamp(valor_, 0.0, 1.0) * ancho;
      if (lleno <= 0) return true;
      trazarRectanguloRedondeado(cr, 0, 0, lleno, alto, std::min(alto / 2, lleno / 2));
      usarColor(cr->cobj(), colorDelTema(*this, "primary", ZaviloColors::light().primary));
      cr->fill();
      return true;
    }

   private:
    double valor_;
  };
  auto* barra = Gtk::make_managed<Barra>(value);
  barra->set_size_request(24, height);
  barra->get_accessible()->set_name("Avance " + std::to_string(std::lround(value * 100)) + " por ciento");
  return *barra;
}

Gtk::Widget& taskCreatorAvatar(const TaskCardPerson& person, double radius) {
  UserAvatar& avatar = avatarDeNombre(person.name, radius, person.avatarUrl);
  avatar.set_name("tarjeta-creador");
  avatar.set_tooltip_text("Creada por " + person.name);
  avatar.get_accessible()->set_name("Creada por " + person.name);
  avatar.set_valign(Gtk::ALIGN_CENTER);
  return avatar;
}

Gtk::Widget& taskAssigneeAvatars(const std::vector<TaskCardPerson>& people, int max, double radius) {
  // Each avatar in a slot 80 % of its width, so neighbours overlap.
  auto* fila = Gtk::make_managed<Gtk::Fixed>();
  std::string nombres;
  for (std::size_t i = 0; i < people.size(); ++i) nombres += (i ? ", " : "") + people[i].name;
  const int paso = static_cast<int>(std::lround(1.6 * radius));
  const int mostradas = std::min<int>(max, people.size());
  for (int i = 0; i < mostradas; ++i)
    fila->put(avatarDeNombre(people[i].name, radius, people[i].avatarUrl), i * paso, 0);
  if (static_cast<int>(people.size()) > max) {
    auto& mas = etiqueta("+" + std::to_string(people.size() - max), {"tablero-mas-personas", "zavilo-negrita"});
    mas.set_size_request(22, 22);
    fila->put(mas, mostradas * paso, 0);
  }
  fila->set_tooltip_text(nombres);
  fila->get_accessible()->set_name("Responsables: " + nombres);
  fila->set_valign(Gtk::ALIGN_CENTER);
  fila->show_all();
  return *fila;
}

}  // namespace zavilo
