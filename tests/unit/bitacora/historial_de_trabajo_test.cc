// The work history's rules: the filter, the icon of a change, the time
// text, the order of files and the viewer's gallery, and saving an edit.

#include "features/tareas/domain/historial_de_trabajo.h"

#include <gtest/gtest.h>

#include "core/config/api_config.h"

namespace zavilo {
namespace {

// Checks the work history's rules mostly with tables, where a row pairs an input with the result
// wanted and a loop runs every row, so one failure doesn't hide the next. Entries come from two
// small builders, and a test sets further fields, such as the moment or the attachments, by hand.
// The tests share no state except the API base address, which one of them replaces and puts back.
EntradaDeHistorial entrada(std::string kind, std::string text = "") {
  EntradaDeHistorial e;
  e.id = "e1";
  e.kind = std::move(kind);
  e.text = std::move(text);
  return e;
}

// The parameters don't follow the field order of AdjuntoDeEntrada, which is id, address, name,
// type. As all four are strings, swapping two would still compile.
AdjuntoDeEntrada adjunto(std::string id, std::string type, std::string name, std::string mediaUrl = "") {
  return AdjuntoDeEntrada{std::move(id), std::move(mediaUrl), std::move(name), std::move(type), std::nullopt};
}

TEST(IconoPara, LaPrimeraReglaQueCoincideGana) {
  // Rule order decides when a text fits several: the second row holds both a move and a date and
  // still gives mover. The word quitó settles nothing by itself: with foto it gives imagen, with
  // fecha it gives fecha, and with a person's name it falls through to otro.
  const std::pair<const char*, IconoDeEvento> casos[] = {
      {"pasó la tarea a Activa", IconoDeEvento::mover},
      {"movió la tarea y cambió la fecha", IconoDeEvento::mover},
      {"cambió la columna", IconoDeEvento::mover},
      {"asignó a Ana", IconoDeEvento::asignar},
      {"sumó un responsable", IconoDeEvento::asignar},
      {"adjuntó una foto", IconoDeEvento::imagen},
      {"quitó una foto", IconoDeEvento::imagen},
      {"quitó la fecha límite", IconoDeEvento::fecha},
      {"quitó a Ana", IconoDeEvento::otro},
      {"creó la tarea", IconoDeEvento::crear},
      {"cambió la fecha", IconoDeEvento::fecha},
      {"cerró la tarea", IconoDeEvento::completar},
      {"completó la tarea", IconoDeEvento::completar},
      {"marcó Bocetos", IconoDeEvento::subtarea},
      {"desmarcó subtarea Bocetos", IconoDeEvento::subtarea},
      {"Pasó la tarea", IconoDeEvento::otro},  // case-sensitive
      {"", IconoDeEvento::otro},
  };
  for (const auto& [details, icono] : casos) EXPECT_EQ(iconoPara(details), icono) << details;
}

TEST(FiltroDeHistorial, DejaPasarPorClase) {
  const struct {
    FiltroDeHistorial filtro;
    const char* kind;
    bool pasa;
  } casos[] = {{FiltroDeHistorial::todo, "trabajo", true},    {FiltroDeHistorial::todo, "evento", true},
               {FiltroDeHistorial::trabajo, "trabajo", true}, {FiltroDeHistorial::trabajo, "evento", false},
               {FiltroDeHistorial::cambios, "trabajo", false}, {FiltroDeHistorial::cambios, "evento", true}};
  for (const auto& caso : casos)
    EXPECT_EQ(pasa(caso.filtro, entrada(caso.kind)), caso.pasa) << nombreDe(caso.filtro) << " " << caso.kind;
  EXPECT_STREQ(etiquetaDe(FiltroDeHistorial::cambios), "Cambios");
}

TEST(FiltroDeHistorial, RegistrarMuestraLaEntradaNueva) {
  using F = FiltroDeHistorial;
  const struct {
    F antes;
    std::optional<std::string> anterior, ultima;
    F despues;
  } casos[] = {{F::cambios, std::nullopt, "tr-9", F::todo},
               {F::cambios, "tr-9", "tr-9", F::cambios},  // the same entry again: the user chose it since
               {F::trabajo, std::nullopt, "tr-9", F::trabajo},
               {F::cambios, "tr-8", std::nullopt, F::cambios},
               {F::cambios, "tr-8", "tr-9", F::todo}};
  for (const auto& caso : casos)
    EXPECT_EQ(filtroAlRegistrar(caso.antes, caso.anterior, caso.ultima), caso.despues) << nombreDe(caso.antes);
}

TEST(FiltroDeHistorial, TextoSinEntradas) {
  EXPECT_EQ(textoSinEntradas(true), "Nada todavía con este filtro.");
  EXPECT_EQ(textoSinEntradas(false), "Todavía no hay trabajo ni cambios registrados.");
}

TEST(HoraDeEntrada, ElMomentoOElTextoGuardado) {
  static const ZonaHoraria zona = ZonaHoraria::de("Europe/Madrid");
  const std::int64_t ahora = 1718000000000;  // 10 Jun 2024, 8:13 in Madrid
  // One hour is 3'600'000 ms, so ahora minus that reads 7:13, and 24 hours back falls on the
  // previous day and gains Ayer. Without a moment the stored text is used; if that is empty too,
  // or the moment is 0, the result is Ahora, not a date in 1970.
  const struct {
    std::optional<std::int64_t> createdAt;
    const char* time;
    const char* texto;
  } casos[] = {{ahora - 3'600'000, "", "7:13"},
               {ahora - 24 * 3'600'000, "", "Ayer 8:13"},
               {std::nullopt, "Lun 9:30", "Lun 9:30"},
               {0, "", "Ahora"},
               {std::nullopt, "", "Ahora"}};
  for (const auto& caso : casos) {
    EntradaDeHistorial e = entrada("evento");
    e.createdAt = caso.createdAt;
    e.time = caso.time;
    EXPECT_EQ(horaDeEntrada(e, ahora, zona), caso.texto);
  }
}

TEST(AdjuntosDeEntrada, FotosPrimeroYGaleriaConDirecciones) {
  // The base address outlives this test, so it is copied here and restored at the end. The checks
  // between are EXPECT, which don't return early and skip the restoring.
  const std::string base = ApiConfig::baseUrl();
  ApiConfig::useBaseUrlForTesting("https://zavilo.test");
  EntradaDeHistorial e = entrada("trabajo");
  // d1 is listed first to show that a document moves behind the photos while these keep their
  // order. f2 is a photo by its extension, in capitals and despite its type, and f3 by its type,
  // since its name has no extension.
  e.adjuntos = {adjunto("d1", "archivo", "acta.pdf", "/media/acta.pdf"),
                adjunto("f1", "foto", "uno.jpg", "/media/uno.jpg"),
                adjunto("f2", "archivo", "dos.PNG", "https://cdn.zavilo.test/dos.png"),
                adjunto("f3", "captura", "tres", ""),
                adjunto("f4", "foto", "cuatro.jpg", "//otro.test/cuatro.jpg")};
  std::vector<std::string> orden;
  for (const auto& a : adjuntosEnOrden(e)) orden.push_back(a.id);
  EXPECT_EQ(orden, (std::vector<std::string>{"f1", "f2", "f3", "f4", "d1"}));
  // A path with one leading slash is joined to the base address, and the full https address passes
  // unchanged. A photo with an empty or refused address stays in the gallery with an empty one.
  EXPECT_EQ(galeriaDeEntrada(e), (std::vector<FotoDeEntrada>{{"f1", "uno.jpg", "https://zavilo.test/media/uno.jpg"},
                                                             {"f2", "dos.PNG", "https://cdn.zavilo.test/dos.png"},
                                                             {"f3", "tres", ""},
                                                             {"f4", "cuatro.jpg", ""}}))
      << "a reference to another host is never followed";
  ApiConfig::useBaseUrlForTesting(base);
}

TEST(AlGuardarEdicion, CerrarSeguirOEnviar) {
  EntradaDeHistorial conTexto = entrada("trabajo", "Probé el alta");
  EntradaDeHistorial conArchivo = conTexto;
  conArchivo.adjuntos = {adjunto("d1", "archivo", "acta.pdf")};
  // Empty text depends on the attachments: without them nothing would be left of the entry, so
  // editing goes on, while conArchivo still has its file and the emptied text is sent.
  const struct {
    const EntradaDeHistorial* e;
    const char* texto;
    AlGuardarEdicion accion;
  } casos[] = {{&conTexto, "Probé el alta", AlGuardarEdicion::cerrar},
               {&conTexto, "", AlGuardarEdicion::seguir},
               {&conArchivo, "", AlGuardarEdicion::enviar},
               {&conTexto, "Probé el alta dos veces", AlGuardarEdicion::enviar}};
  for (const auto& caso : casos) EXPECT_EQ(alGuardarEdicion(*caso.e, caso.texto), caso.accion) << caso.texto;
}

}  // namespace
}  // namespace zavilo
