/*
 * Builds and opens a picker of assignees: a heading, a search entry and a scrolling list with a
 * row for each candidate that passes the search. The chosen names are not stored here: each fill
 * asks `elegidos_` again, so a tap reports the name through `alternar_` and then redraws the list
 * from whatever the caller now holds. Typing in the search redraws the same list through the
 * filter. The coroutine at the end ends at once when the context has no navigator, and otherwise
 * waits on the layer it opens.
 */
#include "features/tareas/presentation/widgets/mensaje_a_hito_responsables.h"

#include <algorithm>

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/searchentry.h>

#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_piezas.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo::hoja_de_hito {
namespace {

class HojaDeResponsables : public Gtk::Box {
 public:
  HojaDeResponsables(std::function<std::vector<std::string>()> elegidos, std::map<std::string, std::string> avatares,
                     std::vector<std::string> candidatos, std::function<void(const std::string&)> alternar)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
        elegidos_(std::move(elegidos)),
        avatares_(std::move(avatares)),
        candidatos_(std::move(candidatos)),
        alternar_(std::move(alternar)) {
    set_name("hito-responsables");
    selectores::usarEstilos();
    get_style_context()->add_class("hito-hoja");
    pack_start(zavilo::etiqueta("Responsables", {"zavilo-titulo"}), Gtk::PACK_SHRINK);
    Gtk::SearchEntry& busqueda = selectores::campoDeBusqueda("Buscar", "hito-responsables-buscar");
    busqueda.signal_search_changed().connect([this, &busqueda] {
      // The filter is lowercased here once, because `llenar` compares it with lowercased names:
      // "AN" is kept as "an" and finds both "Ana" and "Juan".
      filtro_ = enMinusculas(busqueda.get_text().raw());
      llenar();
    });
    pack_start(busqueda, Gtk::PACK_SHRINK);
    auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
    desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    desplazable.set_propagate_natural_height(true);
    desplazable.set_max_content_height(360);
    desplazable.add(filas_);
    pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
    llenar();
    show_all();
  }

 private:
  void llenar() {
    // One copy serves the whole pass, so every row is marked against the same answer of the
    // callback.
    const std::vector<std::string> elegidos = elegidos_();
    rehacer(filas_, [&](Gtk::Box& caja) {
      for (const std::string& nombre : candidatos_) {
        if (!filtro_.empty() && enMinusculas(nombre).find(filtro_) == std::string::npos) continue;
        const bool elegido = std::find(elegidos.begin(), elegidos.end(), nombre) != elegidos.end();
        const auto foto = avatares_.find(nombre);
        auto& fila = selectores::fila({.nombre = "hito-responsable-fila-" + nombre,
                                       .avatar = &selectores::avatarDeFila(
                                           nombre, foto == avatares_.end() ? std::nullopt
                                                                           : std::optional<std::string>(foto->second),
                                           false),
                                       .titulo = nombre,
                                       .final = &selectores::marcaDeElegido(elegido, "Elegido")});
        fila.ponerElegida(elegido);
        fila.get_accessible()->set_name(nombre);
        // The refill replaces the very row whose click is being handled. That works because
        // `rehacer` destroys the old children only after the event; the name is copied so the
        // handler does not lean on the loop's reference.
        fila.signal_clicked().connect([this, nombre] {
          alternar_(nombre);
          llenar();
        });
        caja.pack_start(fila, Gtk::PACK_SHRINK);
      }
    });
  }

  std::function<std::vector<std::string>()> elegidos_;
  std::map<std::string, std::string> avatares_;
  std::vector<std::string> candidatos_;
  std::function<void(const std::string&)> alternar_;
  std::string filtro_;
  Gtk::Box filas_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace

Task<> elegirResponsables(const Gtk::Widget& contexto, std::function<std::vector<std::string>()> elegidos,
                          std::map<std::string, std::string> avatares, std::vector<std::string> candidatos,
                          std::function<void(const std::string&)> alternar) {
  // `contexto` is only read before the wait. The other arguments arrive by value and move into the
  // sheet, so the caller need not keep them.
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  auto& hoja = *Gtk::make_managed<HojaDeResponsables>(std::move(elegidos), std::move(avatares),
                                                      std::move(candidatos), std::move(alternar));
  co_await navegador->abrir(Capa::hoja, hojaInferior(hoja), opcionesDeHoja());
}

}  // namespace zavilo::hoja_de_hito
