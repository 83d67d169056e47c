#include "features/workspace/presentation/widgets/sidebar/filas_de_chats.h"

#include "core/config/api_config.h"
#include "core/widgets/foco_y_toque.h"
#include "features/workspace/domain/models/vista_previa_de_chat.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/sidebar/hover_chat_list_item.h"
#include "features/workspace/presentation/widgets/sidebar/menu_de_chat.h"

namespace zavilo {
namespace {

// Rows built beyond the visible part: a fling of the chat list is short.
constexpr double kMargen = 150;

}  // namespace

FilaDeChat::FilaDeChat(WorkspaceController& controller, FilasDeChats& filas, std::string chatId,
                       const bool& escritorio, const AccionesDeFila& acciones)
    : BaseDeFilaDeChat{controller, filas, std::move(chatId), escritorio, acciones},
      EscuchaFina<TripleDeFila>(
          {{&controller.avisoEscritura, [this] { return std::optional<std::string>(chatId_); }},
           {&controller.avisoAcuses, [this] { return std::optional<std::string>(chatId_); }},
           {&controller.avisoDisponibilidad,
            [this]() -> std::optional<std::string> {
              const Json* chat = mapa();
              return chat ? controller_._availabilityUserIdForChat(*chat) : std::nullopt;
            }}},
          [this]() -> Gtk::Widget& { return construirItem(); }, &controller,
          [this]() -> TripleDeFila {
            const Json* chat = mapa();
            if (!chat) return {};
            return {controller_.typingLabelFor(chatId_), tildeDeVistaPrevia(*chat),
                    controller_.availabilityColorForChat(*chat)};
          }) {
  set_name("fila-" + chatId_);
  set_margin_bottom(2);
}

FilaDeChat::~FilaDeChat() { vida_.dispose(); }

const Json* BaseDeFilaDeChat::mapa() const { return filas_.mapaDe(chatId_); }

Gtk::Widget& FilaDeChat::construirItem() {
  const Json* chat = mapa();
  if (!chat) return *Gtk::make_managed<Gtk::Box>();
  filas_.anotarConstruccion(chatId_, *chat);
  DatosDeFilaDeChat datos;
  datos.chat = Chat::resumen(*chat);
  datos.isSelected = escritorio_ && !controller_.chatCerrado && controller_.activeChatId == chatId_;
  datos.openTasks = json::flag(*chat, "isSelf") ? 0 : controller_.tareas().hitosActivosMiosEn(*chat);
  datos.statusColor = controller_.availabilityColorForChat(*chat);
  datos.typingLabel = controller_.typingLabelFor(chatId_);
  datos.ahoraMs = controller_.reloj().nowMs();
  if (datos.chat.avatarUrl) datos.imageUrl = ApiConfig::mediaUrl(*datos.chat.avatarUrl);
  datos.onTap = [this] {
    if (acciones_.onChatSelected) acciones_.onChatSelected(chatId_);
  };
  datos.onTasksTap = [this] {
    if (acciones_.onOpenGroupBoard) acciones_.onOpenGroupBoard(chatId_);
  };
  datos.onMenu = [this](double x, double y) {
    const Json* actual = mapa();
    if (!actual) return;
    int fx = 0, fy = 0;
    if (auto* item = get_children().empty() ? nullptr : get_children().front()) {
      item->translate_coordinates(*this, static_cast<int>(x), static_cast<int>(y), fx, fy);
    }
    spawn(mostrarMenuDeChat(*this, vida_.token(), fx, fy, *actual, controller_), "[panel] ");
  };
  // The keyboard's focus ring, radius 12, around the row.
  auto* item = Gtk::make_managed<HoverChatListItem>(std::move(datos));
  auto* anillo = Gtk::make_managed<AnilloDeFoco>(*item, 12);
  anillo->show();
  return *anillo;
}

// ---------------------------------------------------------------------------

FilasDeChats::FilasDeChats(WorkspaceController& controller, AccionesDeFila acciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      controller_(controller),
      acciones_(std::move(acciones)),
      lista_(
          [this](const std::string& id) -> Gtk::Widget& {
            return *Gtk::make_managed<FilaDeChat>(controller_, *this, id, escritorio_, acciones_);
          },
          70, controller_.reloj(), kMargen) {
  set_name("lista-de-chats");
  // The chat list's first frame pays only for the rows it shows.
  lista_.diferirMargen(true);
  // A row that takes the keyboard focus is scrolled into view.
  lista_.capa().set_focus_vadjustment(lista_.vertical());
  // Subscribed before any row: the index is dropped before a row reads it.
  auto olvidar = [this] { indice_.reset(); };
  escuchas_.push_back(controller_.addListener(olvidar));
  for (AvisoFino* aviso : {&controller_.avisoEscritura, &controller_.avisoDisponibilidad, &controller_.avisoAcuses,
                           &controller_.avisoMensajes, &controller_.avisoListaDeChats}) {
    escuchas_.push_back(aviso->addListener(olvidar));
  }
  // Screen readers meet it as the scrolling pane it is.
  lista_.get_accessible()->set_name("Lista de chats");
  lista_.get_accessible()->set_role(Atk::ROLE_SCROLL_PANE);
  pack_start(lista_, true, true);
}

FilaDeChat* FilasDeChats::filaDe(const std::string& chatId) const {
  return dynamic_cast<FilaDeChat*>(lista_.filaDe(chatId));
}

const Json* FilasDeChats::mapaDe(const std::string& chatId) {
  const auto buscar = [&]() -> const Json* {
    if (!indice_) {
      indice_.emplace();
      for (const Json* chat : controller_.chatsEnOrden()) indice_->emplace(json::text(*chat, "id"), chat);
    }
    auto it = indice_->find(chatId);
    return it == indice_->end() ? nullptr : it->second;
  };
  const Json* chat = buscar();
  // A list replaced before its notice (a row built meanwhile, on an idle
  // turn) leaves the index pointing at freed maps: it is made again.
  if (chat && !controller_.sigueSiendo(chat, chatId)) {
    indice_.reset();
    chat = buscar();
  }
  return chat;
}

void FilasDeChats::mostrar(const std::vector<const Json*>& chats, bool escritorio) {
  // Rows follow their width by themselves; of the layout they only show
  // the selection, which their signature holds.
  escritorio_ = escritorio;
  std::vector<std::string> claves;
  claves.reserve(chats.size());
  // The chats handed in are the controller's maps as they are now: they are
  // the index until the next notice, with no sorting of their own.
  indice_.emplace();
  for (const Json* chat : chats) {
    claves.push_back(json::text(*chat, "id"));
    indice_->emplace(claves.back(), chat);
  }
  lista_.ponerClaves(claves);
  // Only rows alive decide anything: the others are built from the map when
  // they show. A live row whose record changed since it was built is built
  // again, whenever that was: in this showing, or since the last one (a
  // scroll, the margin built after the first frame).
  if (!cambioDeDia_.isActive()) esperarElDiaSiguiente();
  std::unordered_map<std::string, Firma> firmas;
  for (std::size_t i = 0; i < chats.size(); ++i) {
    FilaDeChat* fila = filaDe(claves[i]);
    if (!fila) continue;
    Firma firma = firmaDe(claves[i], *chats[i]);
    auto construida = firmas_.find(claves[i]);
    if (construida == firmas_.end() || !(construida->second == firma)) fila->reconstruir();
    firmas.emplace(claves[i], std::move(firma));
  }
  firmas_ = std::move(firmas);
}

FilasDeChats::Firma FilasDeChats::firmaDe(const std::string& chatId, const Json& chat) const {
  return {Chat::firmaDeFila(chat), json::flag(chat, "isSelf") ? 0 : controller_.tareas().hitosActivosMiosEn(chat),
          escritorio_ && !controller_.chatCerrado && controller_.activeChatId == chatId,
          siguienteMedianoche(controller_.reloj().nowMs())};
}

void FilasDeChats::anotarConstruccion(const std::string& chatId, const Json& chat) {
  firmas_.insert_or_assign(chatId, firmaDe(chatId, chat));
}

void FilasDeChats::esperarElDiaSiguiente() {
  Clock& reloj = controller_.reloj();
  const std::int64_t espera = siguienteMedianoche(reloj.nowMs()) - reloj.nowMs();
  cambioDeDia_ = reloj.startTimer(Millis(std::max<std::int64_t>(espera, 1)), [this] {
    // "Ayer" and the weekdays move on: the live rows seen on another day are
    // built again; the others read the day when they show.
    const std::int64_t dia = siguienteMedianoche(controller_.reloj().nowMs());
    for (auto& [chatId, firma] : firmas_) {
      if (firma.dia == dia) continue;
      firma.dia = dia;
      if (FilaDeChat* fila = filaDe(chatId)) fila->reconstruir();
    }
    esperarElDiaSiguiente();
  });
}

}  // namespace zavilo
