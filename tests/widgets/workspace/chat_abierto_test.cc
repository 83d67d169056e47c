// The open chat on the workspace screen: its composer sends with Enter,
// each chat keeps its draft and the composer takes the focus, the draft,
// focus and reading position survive a change of layout, and files dropped
// on the chat take the composer's attachment step.

#include "widgets/workspace/workspace_fixture.h"

namespace zavilo::testing {
namespace {

TEST_F(Workspace, ElCompositorDelChatAbiertoEnviaConEnter) {
  entrar(1280);
  abrirChat(ids().front());
  Gtk::TextView* campo = campoDelCompositor();
  ASSERT_NE(campo, nullptr);
  ASSERT_TRUE(esperarVisible(*campo));
  campo->get_buffer()->set_text("Hola desde la computadora");
  campo->grab_focus();
  tecla(*campo, GDK_KEY_Return);
  // The text goes out on the socket and lands on the server.
  const std::string chat = ids().front();
  ASSERT_TRUE(esperarHasta([&] {
    for (const Json& mensaje : server_.workspace().messages[chat])
      if (json::text(mensaje, "text") == "Hola desde la computadora") return true;
    return false;
  }));
  EXPECT_EQ(campo->get_buffer()->get_text(), "");
}

// Typed as the keyboard types: key events through the window to whatever
// has the focus.
void teclearTexto(Gtk::Widget& enLaVentana, const std::string& texto) {
  for (const gunichar letra : Glib::ustring(texto)) tecla(enLaVentana, gdk_unicode_to_keyval(letra));
}

TEST_F(Workspace, CadaChatGuardaLoEscritoYSuCompositorTomaElFocoAlAbrirlo) {
  entrar(1280);
  const std::string a = "c-lucia", b = "c-martin";
  Gtk::TextView* campo = campoDelCompositor();
  ASSERT_NE(campo, nullptr);
  auto enfocado = [&] { return ventana_.ventana().get_focus() == campo && campo->get_mapped(); };
  auto texto = [&] { return campo->get_buffer()->get_text().raw(); };

  pulsar("fila-chat-" + a);
  ASSERT_TRUE(esperarHasta(enfocado)) << "the composer takes the focus when a row opens its chat";
  teclearTexto(*vista_, "hola");
  ASSERT_EQ(texto(), "hola");

  pulsar("fila-chat-" + b);
  ASSERT_TRUE(esperarHasta([&] { return abierto() == b && enfocado(); }));
  EXPECT_EQ(texto(), "") << "the other chat's text stayed with it";
  teclearTexto(*vista_, "chau");
  tecla(*vista_, GDK_KEY_Return);
  EXPECT_TRUE(esperarHasta([&] {
    for (const Json& mensaje : server_.workspace().messages[b])
      if (json::text(mensaje, "text") == "chau") return true;
    return false;
  }));
  for (const Json& mensaje : server_.workspace().messages[a]) EXPECT_NE(json::text(mensaje, "text"), "hola");

  pulsar("fila-chat-" + a);
  ASSERT_TRUE(esperarHasta([&] { return abierto() == a && enfocado(); }));
  EXPECT_EQ(texto(), "hola");
  auto buffer = campo->get_buffer();
  EXPECT_EQ(buffer->get_insert()->get_iter().get_offset(), buffer->end().get_offset()) << "the cursor at its end";
  pulsar("fila-chat-" + b);
  ASSERT_TRUE(esperarHasta([&] { return abierto() == b; }));
  EXPECT_EQ(texto(), "") << "the sent text left nothing behind";
}

TEST_F(Workspace, LoEscritoElFocoYElMensajeALaVistaSobrevivenAlCambioDeDisposicion) {
  // A history long enough to scroll, with texts that wrap otherwise at each
  // width.
  auto& historia = server_.workspace().messages["c-lucia"];
  const std::int64_t ultimo = json::optionalInteger(historia.back(), "createdAtMs").value_or(clock_.nowMs());
  for (int i = 1; i <= 40; ++i)
    historia.push_back({{"id", "m-lucia-largo-" + std::to_string(i)}, {"sender", "Lucía"}, {"senderId", "u-lucia"},
                        {"text", "Mensaje " + std::to_string(i) + " con un texto largo que ocupa más de una línea "
                                 "cuando la columna del chat se angosta, y menos cuando se ensancha otra vez."},
                        {"type", "user"}, {"createdAtMs", ultimo + i * 60'000}, {"isMe", false}});
  entrar(1280);
  Gtk::TextView* campo = campoDelCompositor();
  ASSERT_NE(campo, nullptr);
  pulsar("fila-chat-c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return ventana_.ventana().get_focus() == campo && campo->get_mapped(); }));
  teclearTexto(*vista_, "a medio escribir");
  ListaBajoDemanda& lista = vista_->columnaDelChat().partes().feed.lista();
  feed::PosicionDeDesplazamiento& posicion = vista_->columnaDelChat().partes().feed.posicion();
  // Up from the newest message, off the edge the feed would follow.
  ASSERT_TRUE(esperarHasta([&] {
    dejarDibujar();
    if (posicion.adjunta() && posicion.maximo() > posicion.minimo() + 900) posicion.saltarA(posicion.minimo() + 600);
    return posicion.desplazamiento() > posicion.minimo() + 500;
  }));
  dejarDibujar();
  // The reader's eye rests at the feed's bottom edge.
  auto alPie = [&] { return lista.claveEn(lista.get_vadjustment()->get_page_size() - 1); };
  auto aLaVista = [&](const std::string& clave) {
    const double alto = lista.get_vadjustment()->get_page_size();
    for (double y = 0; y < alto; y += 8)
      if (lista.claveEn(y) == clave) return true;
    return false;
  };
  const std::optional<std::string> ancla = alPie();
  ASSERT_TRUE(ancla.has_value());

  for (const auto& [ancho, esperada] : {std::pair{880, pantalla::Disposicion::tablet},
                                        std::pair{1280, pantalla::Disposicion::escritorio}}) {
    ventana_.redimensionar(ancho, 760);
    ASSERT_TRUE(disposicion(esperada));
    ASSERT_TRUE(esperarHasta([&] { return campo->get_mapped(); }));
    dejarDibujar();
    EXPECT_EQ(campo->get_buffer()->get_text().raw(), "a medio escribir") << ancho << " px";
    EXPECT_EQ(ventana_.ventana().get_focus(), campo) << ancho << " px";
    EXPECT_TRUE(aLaVista(*ancla)) << "the message the reader was at stays in view at " << ancho << " px";
    EXPECT_GT(posicion.desplazamiento(), posicion.minimo() + 100) << "not back at the newest message";
  }
  EXPECT_EQ(alPie(), ancla) << "back at its width, the feed rests where it was";
}

TEST_F(Workspace, ElChatEnSuMensajeMasNuevoSigueAhiAlCambiarDeDisposicion) {
  entrar(1280);
  pulsar("fila-chat-c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return abierto() == "c-lucia"; }));
  ListaBajoDemanda& lista = vista_->columnaDelChat().partes().feed.lista();
  auto alFondo = [&] {
    auto ajuste = lista.get_vadjustment();
    return lista.get_mapped() && ajuste->get_value() + ajuste->get_page_size() >= ajuste->get_upper() - 1;
  };
  ASSERT_TRUE(esperarHasta([&] {
    dejarDibujar();
    return alFondo();
  }));
  for (const auto& [ancho, esperada] : {std::pair{560, pantalla::Disposicion::telefono},
                                        std::pair{880, pantalla::Disposicion::tablet},
                                        std::pair{1280, pantalla::Disposicion::escritorio}}) {
    ventana_.redimensionar(ancho, 760);
    ASSERT_TRUE(disposicion(esperada));
    dejarDibujar();
    dejarDibujar();
    EXPECT_TRUE(alFondo()) << "the newest message stays whole in view at " << ancho << " px";
  }
}

TEST_F(Workspace, ElChatPropioNoHeredaLoEscritoEnOtroChat) {
  entrar(1280);
  Gtk::TextView* campo = campoDelCompositor();
  ASSERT_NE(campo, nullptr);
  auto texto = [&] { return campo->get_buffer()->get_text().raw(); };
  pulsar("fila-chat-c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return ventana_.ventana().get_focus() == campo; }));
  teclearTexto(*vista_, "hola");
  // "Enviarme un mensaje" in the new-chat panel: the controller opens that chat.
  teclear(GDK_KEY_n, GDK_CONTROL_MASK);
  ASSERT_TRUE(pulsarCuandoEste([&] { return controlLlamado(raiz(), "Enviarme un mensaje"); }));
  ASSERT_TRUE(esperarHasta([&] { return json::flag(controller().activeChat(), "isSelf") && texto().empty(); }))
      << texto();
  pulsar("fila-chat-c-lucia");
  EXPECT_TRUE(esperarHasta([&] { return abierto() == "c-lucia" && texto() == "hola"; })) << texto();
}

TEST_F(Workspace, LosArchivosSoltadosSeMandanComoAdjuntos) {
  entrar(1280);
  abrirChat(ids().front());
  const std::filesystem::path chico = dir_ / "minuta.txt";
  const std::filesystem::path grande = dir_ / "planos.pdf";
  std::ofstream(chico) << std::string(1536, 'a');
  std::ofstream(grande) << std::string(4096, 'x');
  controller().maxUploadBytes = 2048;
  ASSERT_TRUE(esperarHasta([&] { return seVe("columna-del-chat"); }));
  const std::size_t antes = json::list(controller().activeChat(), "messages").size();
  vista_->alSoltarArchivos({chico, grande, dir_ / "no-existe.txt"});
  esperarHasta([&] { return json::list(controller().activeChat(), "messages").size() == antes + 2; });
  ASSERT_EQ(json::list(controller().activeChat(), "messages").size(), antes + 2);
  const Json& mensajes = json::list(controller().activeChat(), "messages");
  EXPECT_EQ(json::text(mensajes[antes], "text"), "minuta.txt");
  EXPECT_EQ(json::text(mensajes[antes], "type"), "file");
  // Its weight reads as a file picked from the attach menu reads.
  EXPECT_EQ(json::text(mensajes[antes], "size"), "1.5 KB");
  // Past the server's limit the file stays as a failed message, never sent.
  EXPECT_EQ(json::text(mensajes[antes + 1], "text"), "planos.pdf");
  EXPECT_EQ(json::text(mensajes[antes + 1], "status"), "failed");
}

// A file dropped on the open chat takes the composer's attachment step, as
// the drop card promises: a photo is previewed first, a document goes as a
// file, and one past the server's limit is told and never uploaded.
struct CasoDeSoltado {
  const char* nombre;
  const char* archivo;    // made in the temp folder
  std::size_t bytes;      // 0: a small PNG
  bool abreElDialogo;     // the send-image dialog
  const char* subido;     // the uploaded file's name, none when nothing goes up
  const char* aviso;      // part of the toast's title, none without a toast
};

class Soltados : public Workspace, public ::testing::WithParamInterface<CasoDeSoltado> {};

TEST_P(Soltados, ElArchivoSoltadoTomaElPasoDelCompositor) {
  const CasoDeSoltado& caso = GetParam();
  entrar(1280);
  abrirChat(ids().front());
  controller().maxUploadBytes = 1024;
  const std::filesystem::path ruta = dir_ / caso.archivo;
  if (caso.bytes == 0) Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 4, 4)->save(ruta.string(), "png");
  else std::ofstream(ruta, std::ios::binary) << std::string(caso.bytes, 'x');
  ZonaParaSoltar* zona = nullptr;
  ASSERT_TRUE(esperarHasta([&] {
    zona = buscarComo<ZonaParaSoltar>(raiz(), "zona-para-soltar-capa");
    return zona != nullptr && zona->get_mapped();
  }));
  zona->recibirUris({Glib::filename_to_uri(ruta.string())});

  if (caso.abreElDialogo) EXPECT_TRUE(aparece("enviar-imagen"));
  if (caso.subido) {
    ASSERT_TRUE(esperarHasta([&] { return !server_.workspace().uploads.empty(); }));
    EXPECT_EQ(server_.workspace().uploads.back().fileName, caso.subido);
    EXPECT_EQ(json::text(json::list(controller().activeChat(), "messages").back(), "type"), "file");
  }
  if (caso.aviso) {
    EXPECT_TRUE(esperarHasta([&] { return textoDe("toast-titulo").find(caso.aviso) != std::string::npos; }))
        << textoDe("toast-titulo");
    EXPECT_EQ(json::text(json::list(controller().activeChat(), "messages").back(), "status"), "failed");
  }
  dejarDibujar();
  if (!caso.subido) EXPECT_TRUE(server_.workspace().uploads.empty());
  if (!caso.abreElDialogo) EXPECT_EQ(buscar(raiz(), "enviar-imagen"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Soltados,
    ::testing::Values(CasoDeSoltado{"UnaFotoAbreElDialogoDeEnviarImagen", "foto.png", 0, true, nullptr, nullptr},
                      CasoDeSoltado{"UnDocumentoSeMandaComoArchivo", "informe.pdf", 300, false, "informe.pdf",
                                    nullptr},
                      CasoDeSoltado{"UnoDeMasSeAvisaYNoSeSube", "planos.zip", 4096, false, nullptr,
                                    "supera el máximo de 1 KB"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
