/*
 * Draws a poll's votes as a column of cards and redraws the whole column whenever the live poll
 * changes. mostrarVerVotos creates the live value and the sheet over it, and disposes of the value
 * when the sheet closes. The sheet keeps only a reference to that value, so the value has to
 * outlive it. An empty value means the poll is gone and is drawn as a notice.
 */
#include "features/workspace/presentation/widgets/dialogos/ver_votos_sheet.h"

#include <gtkmm/image.h>
#include <gtkmm/levelbar.h>

#include <memory>

#include "core/widgets/vida_de_widgets.h"
#include "features/workspace/presentation/contenidos/estructurados.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

using namespace contenidos;

// Builds one option's card: text, star and summary on top, the share bar under them, then one row
// per voter. Ids are part of the widget names, so each option's parts can be told apart.
Gtk::Widget& tarjetaDeOpcion(const Encuesta& e, const OpcionDeEncuesta& o) {
  auto& tarjeta = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  tarjeta.set_name("votos-opcion-" + o.id);
  tarjeta.get_style_context()->add_class("zc-tarjeta");
  tarjeta.set_border_width(12);
  auto& arriba = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  Gtk::Label& texto = etiqueta(o.text, {"zavilo-tinta"});
  arriba.pack_start(texto, Gtk::PACK_SHRINK);
  if (lidera(e, o)) {
    auto& estrella = *Gtk::make_managed<Gtk::Image>();
    estrella.set_from_icon_name("starred-symbolic", Gtk::ICON_SIZE_BUTTON);
    estrella.set_pixel_size(18);
    estrella.set_name("votos-lidera-" + o.id);
    estrella.get_style_context()->add_class("zavilo-acento");
    arriba.pack_start(estrella, Gtk::PACK_SHRINK);
  }
  Gtk::Label& resumen = etiqueta(resumenDeOpcion(e, o), {"zavilo-apagado"});
  resumen.set_name("votos-resumen-" + o.id);
  arriba.pack_end(resumen, Gtk::PACK_SHRINK);
  tarjeta.pack_start(arriba, Gtk::PACK_SHRINK);
  auto& barra = *Gtk::make_managed<Gtk::LevelBar>();
  barra.set_min_value(0);
  barra.set_max_value(1);
  // The bar runs from 0 to 1, so the share is passed as a fraction: 0.25 fills a quarter of it.
  barra.set_value(parteDeOpcion(e, o));
  barra.set_size_request(-1, 6);
  tarjeta.pack_start(barra, Gtk::PACK_SHRINK);
  for (const auto& v : o.voters)
    tarjeta.pack_start(filaDePersona("votos-persona-" + v.userId, v.name, v.avatarUrl, momentoLabel(v.votedAtMs)),
                       Gtk::PACK_SHRINK);
  if (auto nota = notaDeVotosOcultos(o)) tarjeta.pack_start(etiqueta(*nota, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  return tarjeta;
}

}  // namespace

VerVotosSheet::VerVotosSheet(EncuestaEnVivo& vivo) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), vivo_(vivo) {
  set_name("ver-votos");
  instalarEstiloDeContenidos();
  cuerpoDeHojaEnVivo(*this, contenido_);
  // The connection is declared after `contenido_` in the class, so it is destroyed before it. Keep
  // that order, since the listener fills that box.
  escucha_ = vivo_.addListener([this] { reconstruir(); });
  reconstruir();
  show_all();
}

// Starts from an empty box each time, so nothing of the previous state, such as a voter who
// withdrew, can linger.
void VerVotosSheet::reconstruir() {
  vaciar(contenido_);
  const auto& encuesta = vivo_.valor();
  if (!encuesta) {
    contenido_.pack_start(yaNoDisponible("Esta encuesta ya no está disponible.", "votos-no-disponible"),
                          Gtk::PACK_SHRINK);
    // GTK 3 widgets start hidden, and the constructor's show_all covers only the first build, so
    // each rebuild shows its own children.
    contenido_.show_all();
    return;
  }
  Gtk::Label& titulo = etiqueta("Votos", {"zavilo-titulo"});
  // Lets a screen reader announce the title as a heading instead of plain text.
  titulo.get_accessible()->set_role(Atk::ROLE_HEADING);
  contenido_.pack_start(titulo, Gtk::PACK_SHRINK);
  contenido_.pack_start(etiqueta(encuesta->question, {"zavilo-tinta"}), Gtk::PACK_SHRINK);
  Gtk::Label& total = etiqueta(totalDeVotantes(encuesta->totalVoters), {"zavilo-apagado"});
  total.set_name("votos-total");
  contenido_.pack_start(total, Gtk::PACK_SHRINK);
  if (encuesta->hideVoters)
    contenido_.pack_start(etiqueta("Quien creó la encuesta ocultó quién votó.", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  for (const auto& opcion : encuesta->options) contenido_.pack_start(tarjetaDeOpcion(*encuesta, opcion), Gtk::PACK_SHRINK);
  contenido_.show_all();
}

Task<> mostrarVerVotos(const Gtk::Widget& contexto, std::vector<Notifier*> cambios, EncuestaEnVivo::Lector leer) {
  // Shared between this coroutine and the closing callback, so the value lasts through the wait.
  // `cambios` holds plain pointers, which give the notifiers no ownership here.
  auto vivo = std::make_shared<EncuestaEnVivo>(cambios, std::move(leer));
  auto& hoja = *Gtk::make_managed<VerVotosSheet>(*vivo);
  co_await mostrarHojaDeDetalle(contexto, hoja, [vivo] { vivo->dispose(); });
}

}  // namespace zavilo
