#pragma once
// A chat's feed in a test window: message maps made up by number, the
// manual clock its timers run on, and, for the selection, a real selection
// of messages with the islands of the phone layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/workspace/presentation/controllers/seleccion_de_mensajes.h"
#include "features/workspace/presentation/widgets/chat_feed.h"
#include "features/workspace/presentation/widgets/islas_del_mensaje.h"
#include "support/manual_clock.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

inline const ZonaHoraria& madrid() {
  static const ZonaHoraria zona = ZonaHoraria::de("Europe/Madrid");
  return zona;
}

inline constexpr std::int64_t kInicio = 1'741'600'000'000;  // a morning in March 2025

inline Json texto(int i, bool mio = false) {
  return {{"id", "m" + std::to_string(i)},
          {"type", "text"},
          {"text", "Mensaje número " + std::to_string(i) + (i % 3 == 0 ? "\ncon una segunda línea" : "")},
          {"sender", mio ? "Yo" : "Ana"},
          {"senderId", mio ? "yo" : "ana"},
          {"isMe", mio},
          {"createdAtMs", kInicio + i * 60'000}};
}

inline Json mensajes(int desde, int hasta) {
  Json lista = Json::array();
  for (int i = desde; i < hasta; ++i) lista.push_back(texto(i, i % 4 == 0));
  return lista;
}

class Feed : public ConGtk, public ::testing::Test {
 protected:
  Feed() {
    feed_.ponerNavegador(&navegador_);
    ventana_.mostrar(feed_);
  }
  ~Feed() override { feed_.ponerNavegador(nullptr); }

  EntradasDelFeed entradas(Json lista) {
    EntradasDelFeed e;
    // Through the controller's shared versions, as the screen hands them:
    // one chat's lists one after another are changes the feed follows.
    e.messages = compartidos_.de(Json{{"id", "c-feed"}, {"messages", std::move(lista)}});
    e.zona = madrid();
    e.onRetry = [this](const std::string& id) { reintentados.push_back(id); };
    e.onAvisoDeCita = [this](const std::string& texto) { avisos.push_back(texto); };
    return e;
  }
  // Whether the band of the message's row (its part below the day chip
  // and the unread divider) carries the tint `clase`.
  bool tenida(const std::string& id, const char* clase) {
    Gtk::Widget* fila = feed_.lista().filaDe(id);
    return fila && ChatFeed::bandaDe(*fila).get_style_context()->has_class(clase);
  }
  void mostrar(EntradasDelFeed e) {
    feed_.mostrar(std::move(e));
    asentar();
  }
  // Lets the list build and lay out the rows the scroll needs.
  void asentar() {
    dejarDibujar();
    feed_.lista().actualizar();
    esperarHasta([&] {
      for (const auto& clave : feed_.lista().disposicion().claves()) {
        Gtk::Widget* fila = feed_.lista().filaDe(clave);
        if (fila && fila->get_allocated_width() != ventana_.ventana().get_allocated_width()) return false;
      }
      return true;
    });
  }

  MensajesCompartidos compartidos_;
  ManualClock reloj_;
  ChatFeed& feed_ = *Gtk::make_managed<ChatFeed>(reloj_);
  feed::FeedNavigator navegador_{feed_.posicion(), reloj_};
  VentanaDePrueba ventana_{480, 640};
  std::vector<std::string> reintentados, avisos;
};

// A feed whose rows follow a real selection, with islands on the side of a
// phone layout.
class FeedConSeleccion : public Feed {
 protected:
  EntradasDelFeed conSeleccion(Json lista) {
    auto e = entradas(std::move(lista));
    e.seleccion.notificador = &seleccion_;
    e.seleccion.activa = [this] { return seleccion_.activa(); };
    e.seleccion.contiene = [this](const std::string& id) { return seleccion_.contiene(id); };
    e.seleccion.cantidad = [this] { return seleccion_.cantidad(); };
    e.seleccion.alternar = [this](const std::string& id) { seleccion_.alternar(id); };
    e.seleccion.islas = [this](const Json& mensaje, bool arriba) {
      EntradasDeIslas islas;
      islas.isMe = json::flag(mensaje, "isMe");
      islas.arriba = arriba;
      islas.onTarea = [this, id = json::text(mensaje, "id")] { tareas.push_back(id); };
      islas.onReaccion = [this](const std::string& emoji) { reacciones.push_back(emoji); };
      return Gtk::make_managed<IslasDelMensaje>(std::move(islas));
    };
    e.onReply = [this](const Json& mensaje) { respuestas.push_back(json::text(mensaje, "id")); };
    return e;
  }
  bool seleccionada(const std::string& id) { return tenida(id, "zavilo-seleccionada"); }

  SeleccionDeMensajes seleccion_;
  std::vector<std::string> tareas, reacciones, respuestas;
};

}  // namespace zavilo::testing
