/*
 * Checks the short texts that stand for a message in a preview. One function turns a message map
 * into a label, and another parses that label back into a kind and a readable text, so the two
 * must agree on marks and brackets. The search text is built from the same parsing. A last
 * function skips the label and summarises directly from a type and a text.
 */
#include "features/workspace/domain/models/vista_previa.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

using T = TipoDeVistaPrevia;

struct LabelCase {
  const char* name;
  const char* message;  // the message map as JSON
  std::string label;    // what etiquetaDeMensaje writes
  T tipo;               // what vistaPreviaDeEtiqueta reads back
  // The readable part without bracket or emoji, or the kind's default word when the label has no
  // text of its own.
  std::string texto;
};

class LabelRoundTrip : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelRoundTrip, WritesTheLabelAndReadsItBack) {
  const LabelCase& c = GetParam();
  const Json message = *json::parse(c.message);
  // The label just written, not the expected one, is what gets read back, so the two functions are
  // tested as a pair.
  const std::string label = etiquetaDeMensaje(message);
  EXPECT_EQ(label, c.label);
  // The parentheses around the braces are needed: the preprocessor would otherwise split the
  // macro's arguments at the comma.
  EXPECT_EQ(vistaPreviaDeEtiqueta(label), (ResumenDeMensaje{c.tipo, c.texto}));
}

// A caption equal to the default word is dropped, so "Foto" writes a bare "[Imagen]", which reads
// back as "Foto". An event taken from its text keeps only the part before the first " · ", so the
// date and place after "Asado" go. An empty poll writes a trailing blank that reading trims off.
// Plain text keeps its blanks both ways.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, LabelRoundTrip,
    ::testing::Values(
        LabelCase{"photo_caption_trimmed", R"({"type":"image","text":"  Playa  "})", "[Imagen] Playa", T::foto, "Playa"},
        LabelCase{"photo_named_foto", R"({"type":"image","text":"Foto"})", "[Imagen]", T::foto, "Foto"},
        LabelCase{"photo_without_text", R"({"type":"image"})", "[Imagen]", T::foto, "Foto"},
        LabelCase{"video_caption", R"({"type":"video","text":"Gol"})", "[Video] Gol", T::video, "Gol"},
        LabelCase{"video_named_video", R"({"type":"video","text":" Video "})", "[Video]", T::video, "Video"},
        LabelCase{"voice_note", R"({"type":"audio","duration":65})", "🎤 Nota de voz (1:05)", T::notaDeVoz,
                  "Nota de voz (1:05)"},
        LabelCase{"voice_note_without_duration", R"({"type":"audio","duration":"x"})", "🎤 Nota de voz", T::notaDeVoz,
                  "Nota de voz"},
        LabelCase{"file", R"({"type":"file","text":"informe final.pdf"})", "[Archivo: informe final.pdf]", T::archivo,
                  "informe final.pdf"},
        LabelCase{"file_without_name", R"({"type":"file","text":""})", "[Archivo: ]", T::archivo, "Archivo"},
        LabelCase{"sticker", R"({"type":"sticker","text":"ignored"})", "[Sticker]", T::sticker, "Sticker"},
        LabelCase{"poll_question", R"({"type":"poll","text":"x","poll":{"question":" ¿Pizza? "}})",
                  "📊 Encuesta: ¿Pizza?", T::encuesta, "Encuesta: ¿Pizza?"},
        LabelCase{"empty_poll", R"({"type":"poll","text":""})", "📊 Encuesta: ", T::encuesta, "Encuesta:"},
        LabelCase{"contact_from_text", R"({"type":"contact","text":"Contacto: Ana Gómez"})",
                  "👤 Contacto: Ana Gómez", T::contacto, "Contacto: Ana Gómez"},
        LabelCase{"contact_from_card", R"({"type":"contact","text":"x","contact":{"name":"Bruno"}})",
                  "👤 Contacto: Bruno", T::contacto, "Contacto: Bruno"},
        LabelCase{"contact_without_name", R"({"type":"contact"})", "👤 Contacto", T::contacto, "Contacto"},
        LabelCase{"event_from_text", R"({"type":"event","text":"Evento: Asado · 14 Mar 2026, 21:30 · Club"})",
                  "📅 Evento: Asado", T::evento, "Evento: Asado"},
        LabelCase{"event_cancelled", R"({"type":"event","event":{"title":" Asado ","cancelled":true}})",
                  "📅 Evento cancelado: Asado", T::evento, "Evento cancelado: Asado"},
        LabelCase{"event_blank_title", R"({"type":"event","event":{"title":"  "}})", "📅 Evento", T::evento, "Evento"},
        LabelCase{"location", R"({"type":"location","location":{"lat":-34.6,"lng":-58.38,"address":" Obelisco "}})",
                  "📍 Ubicación: Obelisco", T::ubicacion, "Ubicación: Obelisco"},
        LabelCase{"location_unknown", R"({"type":"location","text":"por ahí"})", "📍 Ubicación", T::ubicacion,
                  "Ubicación"},
        LabelCase{"text_keeps_blanks", R"({"type":"user","text":"  hola  "})", "  hola  ", T::texto, "  hola  "},
        LabelCase{"system_notice", R"({"type":"system","text":"Ana se unió"})", "Ana se unió", T::texto,
                  "Ana se unió"},
        LabelCase{"no_type_no_text", R"({})", "", T::texto, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VistaPreviaDeEtiqueta, ReadsTheLabelsOnlyTheClientWrites) {
  const struct {
    std::string label;
    ResumenDeMensaje expected;
  } cases[] = {
      {"[Imagen: Captura de pantalla]", {T::foto, "Captura de pantalla"}},
      {"[Imagen: IMG_2031.jpg]", {T::foto, "Foto"}},
      {"[Archivo:notas.txt]", {T::archivo, "notas.txt"}},
      {"  [Sticker]  ", {T::sticker, "Sticker"}},
      {"Eliminaste este mensaje", {T::texto, "Eliminaste este mensaje"}},
      {"[Imagen: sin cierre", {T::texto, "[Imagen: sin cierre"}},
  };
  for (const auto& c : cases) EXPECT_EQ(vistaPreviaDeEtiqueta(c.label), c.expected) << c.label;
}

// A label with a kind gets its readable text on a second line, so a search can match either form.
// Plain text comes back unchanged, outer blanks included, since a second line would only repeat
// it.
TEST(TextoBuscableDeEtiqueta, AddsTheReadableTextToKindLabelsOnly) {
  EXPECT_EQ(textoBuscableDeEtiqueta(" hola "), " hola ");
  EXPECT_EQ(textoBuscableDeEtiqueta("[Video] Gol de Messi"), "[Video] Gol de Messi\nGol de Messi");
  EXPECT_EQ(textoBuscableDeEtiqueta("📊 Encuesta: ¿Pizza?"), "📊 Encuesta: ¿Pizza?\nEncuesta: ¿Pizza?");
}

// Text is trimmed here, even for plain messages: "  hola " gives "hola", whereas the label
// functions keep those blanks. A blank text falls back to the kind's word, a sticker ignores its
// text, and a missing type counts as plain text.
TEST(VistaPreviaDeMensaje, GivesEachKindItsDefaultText) {
  const struct {
    std::optional<std::string_view> type;
    std::string text;
    ResumenDeMensaje expected;
  } cases[] = {
      {"image", " ", {T::foto, "Foto"}},
      {"video", " corto ", {T::video, "corto"}},
      {"audio", "", {T::notaDeVoz, "Nota de voz"}},
      {"file", "a.pdf", {T::archivo, "a.pdf"}},
      {"sticker", "x", {T::sticker, "Sticker"}},
      {"poll", "", {T::encuesta, "Encuesta"}},
      {"contact", "", {T::contacto, "Contacto"}},
      {"event", "", {T::evento, "Evento"}},
      {"location", "", {T::ubicacion, "Ubicación"}},
      {"user", "  hola ", {T::texto, "hola"}},
      {std::nullopt, "hola", {T::texto, "hola"}},
  };
  // The type may be absent, so the failure message prints a dash in its place.
  for (const auto& c : cases) EXPECT_EQ(vistaPreviaDeMensaje(c.type, c.text), c.expected) << c.type.value_or("-");
}

}  // namespace
}  // namespace zavilo
