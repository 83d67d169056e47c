/*
 * Searches users as the text changes and opens a direct chat from a result. An edit reaches
 * onChanged, which restarts the timer; when it fires, search asks the controller, stores the
 * answer in results_ and calls body. body picks what the list shows from loading_, the current
 * text and results_, and the list builds its rows through crearFila. The row keys carry an index
 * into results_, so results_ has to be set before body runs.
 */
#include "features/workspace/presentation/widgets/selectores/find_people_screen.h"

#include <gtkmm/image.h>

#include "core/navegacion/navegacion_segura.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/selectores/filtros.h"

namespace zavilo {
namespace {

constexpr Millis kEsperaDeTecleo{350};

}  // namespace

FindPeopleScreen::FindPeopleScreen(WorkspaceController& controller, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      controller_(controller),
      reloj_(reloj),
      searchController_(selectores::campoDeBusqueda("Buscar por @usuario o nombre", "personas-buscar")),
      lista_([this](const std::string& clave) -> Gtk::Widget& { return crearFila(clave); }, "Personas") {
  selectores::usarEstilos();
  set_name("buscar-personas");
  get_style_context()->add_class("zavilo-fondo");
  pack_start(selectores::barraSuperior("Buscar personas", "Atrás", [this] { cerrarSiSigueAbierta(*this); }),
             Gtk::PACK_SHRINK);
  searchController_.set_margin_start(16);
  searchController_.set_margin_end(16);
  searchController_.set_margin_top(16);
  searchController_.set_margin_bottom(16);
  searchController_.signal_changed().connect([this] { onChanged(searchController_.get_text().raw()); });
  pack_start(searchController_, Gtk::PACK_SHRINK);
  pack_start(lista_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  body();
  searchController_.signal_map().connect([this] { searchController_.grab_focus(); });
}

// The timer's callback and the suspended tasks use `this`, so both are cut off here: the timer by
// cancelling it, the tasks through the token they test after resuming.
FindPeopleScreen::~FindPeopleScreen() {
  debounce_.cancel();
  vida_.dispose();
}

void FindPeopleScreen::onChanged(const std::string& texto) {
  debounce_.cancel();
  if (selectores::alcanzaParaBuscar(texto)) {
    // `texto` is captured by copy because the reference may end with this call, before the timer
    // fires.
    debounce_ = reloj_.startTimer(kEsperaDeTecleo, [this, texto] { spawn(search(texto), "[personas] "); });
  } else {
    results_.clear();
  }
  // The body follows the text at once: results kept from an earlier answer
  // show again as soon as the text is long enough.
  body();
}

Task<> FindPeopleScreen::search(std::string consulta) {
  loading_ = true;
  body();
  const AliveToken vivo = vida_.token();
  std::vector<Json> respuesta = co_await controller_.searchUsers(std::move(consulta));
  // The page may have been destroyed during the wait, so no member is touched before this test.
  if (!vivo) co_return;
  results_ = std::move(respuesta);
  loading_ = false;
  body();
}

Task<> FindPeopleScreen::open(Json persona) {
  // The flag is set before the first suspension, so a second tap while the chat is opening returns
  // at once.
  if (opening_) co_return;
  opening_ = true;
  const AliveToken vivo = vida_.token();
  co_await controller_.openDirectChatWith(selectores::nombreParaAbrir(persona), json::text(persona, "id"));
  if (vivo) cerrarSiSigueAbierta(*this);
}

void FindPeopleScreen::body() {
  const bool alcanza = selectores::alcanzaParaBuscar(searchController_.get_text().raw());
  // Loading is tested first, so the spinner covers both earlier results and the hint while a
  // search is running.
  if (loading_) {
    lista_.mostrarAviso(selectores::cargando(""));
  } else if (alcanza && !results_.empty()) {
    std::vector<std::string> claves;
    // The leading index keeps keys distinct even when an id repeats: two hits with id "7" become
    // "0:7" and "1:7".
    for (std::size_t i = 0; i < results_.size(); ++i)
      claves.push_back(std::to_string(i) + ":" + json::text(results_[i], "id"));
    lista_.mostrarFilas(std::move(claves));
  } else if (alcanza) {
    lista_.mostrarAviso(selectores::aviso("Sin resultados."));
  } else {
    auto& pista = selectores::aviso("Escribí al menos 2 caracteres para buscar a alguien de Zavilo.");
    pista.set_name("personas-pista");
    // The cast holds because aviso builds a Gtk::Box; the border grows from its 24 to 32.
    static_cast<Gtk::Container&>(pista).set_border_width(32);
    lista_.mostrarAviso(pista);
  }
}

Gtk::Widget& FindPeopleScreen::crearFila(const std::string& clave) {
  // Only the text before the first colon is read, so an id may contain colons: "3:a:b" gives 3. An
  // index past the current results yields an empty person below.
  const std::size_t indice = std::stoul(clave.substr(0, clave.find(':')));
  const Json persona = indice < results_.size() ? results_[indice] : Json::object();
  const std::string nombre = json::text(persona, "name");
  const std::string usuario = json::text(persona, "username");
  auto* icono = Gtk::make_managed<Gtk::Image>("chat-message-new-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icono->get_style_context()->add_class("selector-acento");
  auto& fila =
      selectores::fila({.nombre = "persona-" + json::text(persona, "id"),
                        .avatar = &selectores::avatarDeFila(nombre, json::optionalText(persona, "avatarUrl"), false),
                        .titulo = nombre,
                        .subtitulo = usuario.empty() ? std::nullopt : std::optional<std::string>("@" + usuario),
                        .final = icono,
                        .divisor = true});
  // The handler keeps its own copy of the person, so replacing results_ later does not change whom
  // this row opens.
  fila.signal_clicked().connect([this, persona] { spawn(open(persona), "[personas] "); });
  return fila;
}

}  // namespace zavilo
