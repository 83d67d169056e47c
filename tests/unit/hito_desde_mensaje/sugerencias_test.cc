// What a message suggests for its task, the common members of several
// groups, the due-date texts and the texts that report a creation.

#include <gtest/gtest.h>

#include "features/tareas/domain/hito_desde_mensaje.h"

namespace zavilo {
namespace {

// Joins whole pieces, so a flag made of several code points can be repeated just like a single
// letter.
std::string repetido(const std::string& pieza, int veces) {
  std::string texto;
  for (int i = 0; i < veces; ++i) texto += pieza;
  return texto;
}

struct CasoDeTitulo {
  const char* nombre;
  Json mensaje;
  std::string titulo;
};

TEST(TituloSugerido, DeCadaMensaje) {
  const std::string ciento20 = repetido("a", 120);
  // 60 letters, a space, 60 letters: the last space lies in the second half.
  const std::string conEspacioTarde = repetido("b", 70) + " " + repetido("c", 60);
  // The only space early on: the cut stays at 120.
  const std::string conEspacioTemprano = "dd " + repetido("e", 118);
  // 121 emoji of two UTF-16 units and several code points each.
  const std::string banderas = repetido("🇦🇷", 121);
  // Titles are limited to 120 graphemes, with the ellipsis on top. In the late-space case the text
  // has 131, and the cut falls back from 120 to the space after the 70 b's. In the early-space
  // case the only space follows "dd", too near the start, so the cut stays at 120: "dd " plus 117
  // e's. Without text the title comes from the type and the trimmed sender, and a blank sender
  // drops the "de" part.
  const CasoDeTitulo casos[] = {
      {"texto corto", {{"text", "Llamar a Ana"}}, "Llamar a Ana"},
      {"espacios juntos", {{"text", "  dos\n\n  palabras\t "}}, "dos palabras"},
      {"120 grafemas enteros", {{"text", ciento20}}, ciento20},
      {"121 se corta", {{"text", ciento20 + "z"}}, ciento20 + "…"},
      {"corte en el último espacio", {{"text", conEspacioTarde}}, repetido("b", 70) + "…"},
      {"espacio en la primera mitad", {{"text", conEspacioTemprano}},
       "dd " + repetido("e", 117) + "…"},
      {"sin partir un grafema", {{"text", banderas}}, repetido("🇦🇷", 120) + "…"},
      {"imagen mía", {{"type", "image"}, {"isMe", true}}, "Imagen que mandé"},
      {"sticker de otro", {{"type", "sticker"}, {"sender", " Ana "}}, "Sticker de Ana"},
      {"audio sin remitente", {{"type", "audio"}, {"sender", "  "}}, "Audio"},
      {"video y archivo", {{"type", "file"}, {"sender", "Leo"}}, "Archivo de Leo"},
      {"ubicación sin texto", {{"type", "location"}}, ""},
  };
  for (const CasoDeTitulo& caso : casos) {
    EXPECT_EQ(tituloSugeridoParaHito(caso.mensaje), caso.titulo) << caso.nombre;
  }
}

// A description is suggested only when the title would lose something: line breaks, or length as
// in largo, with 20 * 8 + 3 = 163 characters. Image and system messages give none, even when their
// text has two lines.
TEST(DescripcionSugerida, DeCadaMensaje) {
  const std::string largo = repetido("palabra ", 20) + "fin";
  const struct {
    const char* nombre;
    Json mensaje;
    std::string descripcion;
  } casos[] = {
      {"una línea corta es solo título", {{"text", "Llamar a Ana"}, {"type", "user"}}, ""},
      {"dos líneas quedan enteras", {{"text", "uno\n\ndos"}, {"type", "user"}}, "uno\n\ndos"},
      {"largo queda entero", {{"text", largo}, {"type", "user"}}, largo},
      {"foto de imagen", {{"text", "Foto: playa"}, {"type", "image"}}, ""},
      {"aviso del sistema", {{"text", "Ana se unió\nal grupo"}, {"type", "system"}}, ""},
      {"sin texto", {{"type", "image"}}, ""},
  };
  for (const auto& caso : casos) EXPECT_EQ(descripcionSugeridaParaHito(caso.mensaje), caso.descripcion) << caso.nombre;
}

// The photo carries just the sources that are usable. An empty mediaUrl is left out, and bytes
// count only as an array, so the string "no" leaves the image without a source. A video gives
// nothing even with an address.
TEST(FotoDelMensaje, SoloDeImagenesConFuente) {
  const Json bytes = Json::array({1, 2, 3});
  const struct {
    const char* nombre;
    Json mensaje;
    std::optional<Json> foto;
  } casos[] = {
      {"con dirección", {{"type", "image"}, {"mediaUrl", "/m/a.jpg"}},
       Json{{"type", "foto"}, {"name", "Foto del mensaje"}, {"mediaUrl", "/m/a.jpg"}}},
      {"solo bytes", {{"type", "image"}, {"mediaUrl", ""}, {"bytes", bytes}},
       Json{{"type", "foto"}, {"name", "Foto del mensaje"}, {"bytes", bytes}}},
      {"ambas", {{"type", "image"}, {"mediaUrl", "/m/a.jpg"}, {"bytes", bytes}},
       Json{{"type", "foto"}, {"name", "Foto del mensaje"}, {"mediaUrl", "/m/a.jpg"}, {"bytes", bytes}}},
      {"imagen sin fuente", {{"type", "image"}, {"bytes", "no"}}, std::nullopt},
      {"un video", {{"type", "video"}, {"mediaUrl", "/m/v.mp4"}}, std::nullopt},
  };
  for (const auto& caso : casos) EXPECT_EQ(fotoDelMensajeParaHito(caso.mensaje), caso.foto) << caso.nombre;
}

// The order comes from the first group: b lists Sol before Ana, but the result keeps Ana, Sol as
// in a. No groups give an empty list, not an error.
TEST(MiembrosEnComun, DeUnoVariosYNinguno) {
  const GrupoDestino a{"a", "A", {"Ana", "Leo", "Sol"}, {}, false};
  const GrupoDestino b{"b", "B", {"Sol", "Ana"}, {}, false};
  const GrupoDestino c{"c", "C", {"Ana"}, {}, false};
  EXPECT_EQ(miembrosEnComun({}), std::vector<std::string>{});
  EXPECT_EQ(miembrosEnComun({a}), a.miembros);
  EXPECT_EQ(miembrosEnComun({a, b}), (std::vector<std::string>{"Ana", "Sol"}));
  EXPECT_EQ(miembrosEnComun({a, b, c}), (std::vector<std::string>{"Ana"}));
}

// 30 Dec 2026, 15:00 UTC.
constexpr std::int64_t kTreintaDeDiciembre = 1'798'642'800'000;

// Only today and tomorrow get a word; yesterday is already written as a date. The year appears
// when it differs from the current one, so 7 March 2026 has none while 1 January 2027, just two
// days ahead, does.
TEST(FechaLimite, TextoDeLaFechaElegida) {
  const ZonaHoraria utc = ZonaHoraria::de("UTC");
  const struct {
    FechaLocal fecha;
    std::string texto;
  } casos[] = {
      {{2026, 12, 30}, "Hoy"},
      {{2026, 12, 31}, "Mañana"},
      {{2026, 12, 29}, "29 Dic"},
      {{2026, 3, 7}, "7 Mar"},
      {{2027, 1, 1}, "1 Ene 2027"},
      {{2027, 12, 30}, "30 Dic 2027"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(fechaLimiteDeHito(caso.fecha, kTreintaDeDiciembre, utc), caso.texto) << caso.texto;
}

// "Hoy" and "Mañana" lose their meaning once the day passes, so they are turned into dates counted
// from the given moment. One day later "Mañana" crosses into the new year and gains it: "1 Ene
// 2027". Text that is already a date passes unchanged, and empty text means no due date.
TEST(FechaLimite, LoRelativoSeMandaComoLaFechaDelDiaElegido) {
  const ZonaHoraria utc = ZonaHoraria::de("UTC");
  constexpr std::int64_t kDia = 86'400'000;
  EXPECT_EQ(fechaLimiteParaEnviar("", kTreintaDeDiciembre, utc), std::nullopt);
  EXPECT_EQ(fechaLimiteParaEnviar("Hoy", kTreintaDeDiciembre, utc), "30 Dic");
  EXPECT_EQ(fechaLimiteParaEnviar("Mañana", kTreintaDeDiciembre, utc), "31 Dic");
  EXPECT_EQ(fechaLimiteParaEnviar("Mañana", kTreintaDeDiciembre + kDia, utc), "1 Ene 2027");
  EXPECT_EQ(fechaLimiteParaEnviar("7 Mar 2027", kTreintaDeDiciembre, utc), "7 Mar 2027");
}

TEST(FechaLimite, LaTareaPedidaLlevaLaFechaDelDiaElegido) {
  DatosDeHito datos;
  datos.titulo = "Armar";
  datos.responsables = {"Ana"};
  datos.fechaLimite = "Hoy";
  // The moment of the choice is stored beside the word. If "Hoy" were read from the creation time,
  // a day later, it would come out as 31 December.
  datos.fechaElegidaMs = kTreintaDeDiciembre;
  datos.descripcion = "detalle";
  datos.incluirFotoDelMensaje = false;
  datos.subtareas = {"uno"};
  datos.ticket = {TipoDeTicket::pregunta, true};
  // A day later the choice still means the day it was made.
  const NuevaTarea tarea = nuevaTareaDe(datos, kTreintaDeDiciembre + 86'400'000, ZonaHoraria::de("UTC"));
  EXPECT_EQ(tarea.title, "Armar");
  EXPECT_EQ(tarea.dueDate, "30 Dic");
  EXPECT_EQ(tarea.assignees, datos.responsables);
  EXPECT_EQ(tarea.descripcion, "detalle");
  EXPECT_FALSE(tarea.copiarFoto);
  EXPECT_EQ(tarea.subtareas, datos.subtareas);
  EXPECT_TRUE(tarea.ticket.importante);
  // Without a due text there is nothing to resolve, so the stored moment is ignored and no date is
  // sent.
  datos.fechaLimite.clear();
  EXPECT_EQ(nuevaTareaDe(datos, kTreintaDeDiciembre).dueDate, std::nullopt);
}

// When both kinds fail the counts are dropped for one general text. With a single kind, one
// failure has its own singular wording and more than one shows the number.
TEST(LoQueFalto, TextoPorCaso) {
  const struct {
    int fotos;
    int subtareas;
    std::optional<std::string> texto;
  } casos[] = {
      {0, 0, std::nullopt},
      {2, 3, "Faltaron fotos y subtareas"},
      {0, 1, "No se pudo guardar una subtarea"},
      {0, 4, "No se pudieron guardar 4 subtareas"},
      {1, 0, "No se pudo subir una foto"},
      {3, 0, "No se pudieron subir 3 fotos"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(textoDeLoQueFalto(caso.fotos, caso.subtareas), caso.texto) << caso.fotos << "/" << caso.subtareas;
}

// The sentence depends on the kind of destination: a private chat names the other person, a group
// names its board, and the own board stands alone. The extension is what follows the last dot, and
// a name without one falls back to "png".
TEST(TareaCreada, DescripcionYNombresDeFotos) {
  EXPECT_EQ(descripcionDeTareaCreada({"d", "Lucía", {}, {}, true}), "Quedó entre vos y Lucía");
  EXPECT_EQ(descripcionDeTareaCreada({"g", "Equipo", {}, {}, false}), "Ya está en el tablero de Equipo");
  EXPECT_EQ(descripcionDeTareaCreada(GrupoDestino::miTablero()), "Ya está en Mi tablero");
  EXPECT_EQ(nombreDeFotoDeHito(1700, "jpg"), "foto_1700.jpg");
  EXPECT_EQ(extensionDeFoto("captura.de.pantalla.png"), "png");
  EXPECT_EQ(extensionDeFoto("foto.jpeg"), "jpeg");
  EXPECT_EQ(extensionDeFoto("sin_punto"), "png");
}

}  // namespace
}  // namespace zavilo
