#pragma once
// One message of the feed: the system pill, the deleted bubble, or the
// normal bubble with its sender line, "Reenviado", reply quote, text with
// the time on its last line, footer and status tick, and the send-state
// controls of an own failed message (the tappable red tick, the retry
// button beside it, the failure notice). Also the bubble that stands in for
// a message map that cannot be read. Decisions live in `feed::` rules; this
// file only builds widgets and routes taps to the callbacks.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>


#include "core/runtime/notifier.h"
#include "core/utils/zavilo_colors.h"
#include "features/workspace/domain/models/message.h"
#include "features/workspace/domain/models/ubicacion_de_tarea.h"
#include "features/workspace/presentation/feed/reglas_de_burbuja.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/contenidos/acciones_de_contenido.h"
#include "features/workspace/presentation/widgets/fila_de_burbuja.h"
#include "features/workspace/presentation/widgets/pie_dibujado.h"

namespace zavilo {

class AccionesConMouse;
class EtiquetaDeMensaje;
class RemitenteDibujado;
class TextoConHora;

// What a bubble does with the user's taps; every action is already bound to
// its message. Absent actions leave their control out.
struct AccionesDeBurbuja {
  std::function<void()> onRetry;
  std::function<void()> onDiscard;
  std::function<void()> onLeerMas;     // a long text was opened
  std::function<void()> onFailureInfo;
  std::function<void(const std::string& citadoId)> onQuoteTap;
  std::function<void()> onSenderTap;
  std::function<void()> onTaskMarkTap;  // the task made from the message
  std::function<void(double x, double y)> onMenu;
  std::function<void(double x, double y)> onReact;  // none where the user may not react
  AccionesDeContenido contenido;  // what the media and structured bodies do
};

// Draws a task's place on a board by state on the colour it sits on; the
// screen gives it (the view belongs to the boards).
using VistaDeUbicacion = std::function<Gtk::Widget*(const UbicacionDeTarea& ubicacion, Argb fondo)>;

struct EntradasDeBurbuja {
  Message message;
  bool isGroupStart = true;
  std::vector<std::string> memberNames;
  std::optional<std::string> authorColor;  // "#rrggbb"; none: the accent
  AccionesDeBurbuja acciones;
  ZonaHoraria zona = ZonaHoraria::local();
  // A task message whose "milestoneEstado" gives a place shows it in its
  // footer instead of the plain task mark; none keeps the plain mark.
  VistaDeUbicacion ubicacionDeTarea;
};

// The message in its row (`FilaDeBurbuja`: its side, its width, the retry
// button beside it, the room around it).
class ChatMessageBubble : public FilaDeBurbuja {
 public:
  explicit ChatMessageBubble(EntradasDeBurbuja entradas);

  // Shows another message of the same row mold (`feed::moldeDeFila`) in the
  // widgets it has: texts, time, tick, sender and colour, accessible names,
  // and its actions act on the new message from then on. False, and nothing
  // changed, when it is not the bubble of a text alone or of a quote and its text.
  bool rellenar(EntradasDeBurbuja entradas);

 private:
  // The two lines of a reply quote.
  struct LineasDeCita {
    Gtk::Label* titulo = nullptr;
    Gtk::Label* texto = nullptr;
  };
  // The widgets of a bubble of its text alone (or a quote and its text)
  // that take another message's values.
  struct PartesRellenables {
    TextoConHora* textoConHora = nullptr;
    EtiquetaDeMensaje* texto = nullptr;
    PieDibujado* pie = nullptr;
    RemitenteDibujado* remitente = nullptr;  // none without the sender's line
    AccionesConMouse* acciones = nullptr;    // none without a menu
    std::optional<LineasDeCita> cita;
  };

  Gtk::Widget& pastillaDeAviso();
  Gtk::Widget& eliminada();
  Gtk::Widget& normal();
  // The bubble's look (background, corners, a task's border) on `burbuja`.
  void darEstiloDeBurbuja(Gtk::Widget& burbuja);
  // A sticker stands on its own, without a bubble: sender, quote, picture,
  // reactions and a footer of flower, time and tick.
  Gtk::Widget& sticker();
  Gtk::Widget& remitente();
  // The layer over the whole bubble: a right click anywhere on it opens the
  // message's menu, and a tap on a failed one tells why it failed.
  Gtk::Widget& conGestos(Gtk::Widget& cuerpo, bool fallido);
  // `completo`: with the task marker and "editado" (a sticker's has neither).
  // Drawn as one surface, beside the task mark and the tick that retries
  // where the message has them.
  Gtk::Widget& pie(bool completo = true);
  // What the footer draws; the red tick that retries goes to `reintenta`.
  VistaDePie vistaDePie(bool completo, std::optional<feed::TickDeEstado>& reintenta) const;
  // The text the bubble shows (the kind's name for media without a caption),
  // before a long one is cut, and its markup.
  std::string cuerpoDelTexto() const;
  std::string markupDe(const std::string& cuerpo) const;
  std::optional<Argb> colorDelRemitente() const;
  // The bubble's actions as its widgets hold them: they act on the message
  // the bubble shows when they run.
  std::function<void(double x, double y)> abrirMenu();
  std::function<void(double x, double y)> reaccionar();
  std::function<void()> tocarRemitente();  // none: the sender's line is no button
  Gtk::Widget& leerMas();
  Gtk::Widget& marcaDeTarea();
  // The place of the message's task, at most 190 wide, or none.
  Gtk::Widget* lugarDeLaTarea();
  // The red tick of a failed send that a tap retries: a real button.
  Gtk::Widget& tickQueReintenta(const feed::TickDeEstado& tick);
  // `lineas` gets the quote's two lines.
  Gtk::Widget& cita(const Json& citado, LineasDeCita* lineas = nullptr);
  // The quote's title and text.
  static std::pair<std::string, std::string> textosDeCita(const Json& citado);
  Gtk::Widget& avisoDeFallo();
  Gtk::Widget& botonAlCostado();

  EntradasDeBurbuja e_;
  std::optional<PartesRellenables> rellenables_;
};

// The bubble of a message map that could not be read (`Message::respaldo`).
Gtk::Widget& burbujaDeRespaldo(const Message& mensaje);

// Installs the feed's style rules on the default screen, once; they use the
// theme's colour names, so they follow theme switches.
void instalarEstiloDelFeed();

}  // namespace zavilo
