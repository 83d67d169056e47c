// Asking another team for a task, on screen against the fake server: a
// request from a message or from a team's page reaches the other team's
// board with the sheet's description as its notes; a created task outside
// the user's groups is only announced.

#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/tableros/presentation/widgets/tareas_entre_equipos.h"
#include "features/workspace/data/mobile_workspace_repository.h"
#include "support/task_outcome.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

class TareasEntreEquipos : public EspacioEnPantalla, public ::testing::Test {
 protected:
  TareasEntreEquipos() : EspacioEnPantalla(1200, 800) {}

  MobileWorkspaceController& resumen() {
    if (!resumen_) {
      MobileWorkspaceController::Opciones opciones;
      opciones.repository = std::make_shared<MobileWorkspaceRepository>(api);
      opciones.cambios = &cambios_;
      opciones.clock = &clock;
      resumen_ = std::make_unique<MobileWorkspaceController>(std::move(opciones));
      auto carga = watch(resumen_->refresh());
      EXPECT_TRUE(pumpUntil([&] { return carga->done && resumen_->equipos().habilitado; }));
    }
    return *resumen_;
  }
  ~TareasEntreEquipos() override {
    if (resumen_) resumen_->dispose();
  }

  // A message as the server holds it.
  Json mensajeDe(const std::string& chatId, const std::string& texto) {
    for (const Json& m : server.workspace().messages[chatId])
      if (json::text(m, "text").find(texto) != std::string::npos) return m;
    return Json();
  }

  void escribirEn(const std::string& nombre, const std::string& texto) {
    ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, nombre) != nullptr; })) << nombre;
    buscarComo<Gtk::TextView>(navegador_, nombre)->get_buffer()->set_text(texto);
  }

  const Json* tareaEnServidor(const std::string& chatId, const std::string& titulo) {
    for (const Json& tarea : json::list(*server.workspace().chat(chatId), "milestones"))
      if (json::text(tarea, "title") == titulo) return &tarea;
    return nullptr;
  }

  ValueNotifier<std::int64_t> cambios_{0};
  std::unique_ptr<MobileWorkspaceController> resumen_;
};

TEST_F(TareasEntreEquipos, UnPedidoDesdeUnMensajeLlevaElTextoQueElTituloNoLlevo) {
  cargado();
  abrirChat("Equipo de producto");
  // Too long for a title: the sheet keeps the whole text as the description it shows.
  const std::string largo =
      "Necesitamos que alguien de soporte pruebe el ingreso con la cuenta de un cliente real antes de la demo del "
      "jueves, porque la semana pasada falló dos veces.";
  Json mensaje{{"id", "m-largo"}, {"sender", "Sofía Paz"}, {"senderId", "u-sofia"}, {"type", "user"},
               {"text", largo},   {"time", "9:05"},        {"createdAtMs", 1}};
  server.workspace().messages["c-producto"].push_back(mensaje);
  std::vector<std::string> abiertos;
  auto flujo = watch(crearTareaDesdeMensaje(raiz_, *controller_, resumen(), mensaje,
                                            [&](const std::string& id) { abiertos.push_back(id); }));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "hoja-tarea-para-equipo") != nullptr; }));
  // Another team is proposed, never this chat's own.
  auto* boton = buscarComo<Gtk::Label>(navegador_, "hito-crear-texto");
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(boton->get_text(), "Crear tarea para Soporte");
  escribirEn("hito-titulo-texto", "Probar el ingreso de un cliente");
  tocar("hito-crear");
  ASSERT_TRUE(esperarToast("Tarea creada"));
  ASSERT_TRUE(esperarHasta([&] { return flujo->done; }));
  const Json* creada = tareaEnServidor("c-soporte", "Probar el ingreso de un cliente");
  ASSERT_NE(creada, nullptr);
  EXPECT_EQ(json::text(*creada, "notes"), largo);
  // The message lists what it asked for.
  const Json& origen = server.workspace().messages["c-producto"].back();
  ASSERT_EQ(json::list(origen, "tareasCreadas").size(), 1u);
  EXPECT_EQ(json::text(json::list(origen, "tareasCreadas")[0], "equipoNombre"), "Soporte");
  // The group is one of the user's chats: the notice opens its board.
  tocar("toast-accion");
  EXPECT_EQ(abiertos, std::vector<std::string>{"c-soporte"});
}

TEST_F(TareasEntreEquipos, UnPedidoDesdeLaPaginaDeUnEquipoLlevaSuDescripcion) {
  cargado();
  const std::optional<Equipo> soporte = resumen().equipos().porId("eq-soporte");
  ASSERT_TRUE(soporte);
  int abiertos = 0;
  auto flujo = watch(pedirTareaAEquipo(raiz_, resumen(), *soporte, "Ana Torres",
                                       [&](const std::string&) { ++abiertos; }));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "hoja-tarea-para-equipo") != nullptr; }));
  escribirEn("hito-titulo-texto", "Revisar accesos");
  escribirEn("hito-descripcion-texto", "  Con la cuenta de prueba, antes del jueves.  ");
  tocar("hito-crear");
  ASSERT_TRUE(esperarToast("Tarea creada"));
  ASSERT_TRUE(esperarHasta([&] { return flujo->done; }));
  const Json* creada = tareaEnServidor("c-soporte", "Revisar accesos");
  ASSERT_NE(creada, nullptr);
  EXPECT_EQ(json::text(*creada, "notes"), "Con la cuenta de prueba, antes del jueves.");
  // Not one of the user's teams: the notice offers no board.
  EXPECT_EQ(buscar(navegador_, "toast-accion"), nullptr);
  EXPECT_EQ(abiertos, 0);
}

TEST_F(TareasEntreEquipos, UnaTareaDeOtroGrupoSoloSeAnuncia) {
  cargado();
  std::vector<std::string> abiertos;
  const AbrirTablero abrir = [&](const std::string& id) { abiertos.push_back(id); };
  abrirTareaCreada(raiz_, abrir, *controller_, TareaCreada{"t-1", "Algo", "c-ajeno"});
  EXPECT_TRUE(esperarToast("La tarea está en el tablero de otro grupo, y no estás en ese grupo."));
  EXPECT_FALSE(toastDeError());
  abrirTareaCreada(raiz_, abrir, *controller_, TareaCreada{"t-201", "Cliente", "c-soporte"});
  EXPECT_EQ(abiertos, std::vector<std::string>{"c-soporte"});
}

}  // namespace
}  // namespace zavilo::testing
