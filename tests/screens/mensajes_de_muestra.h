/*
 * Builds chat messages as JSON maps, ready for a message reader, with no server or image files
 * behind them. A shared base supplies the common fields, and each sample adds or overrides only
 * what its kind needs. Pictures are drawn in memory and travel inside the map as binary values.
 * Nothing is kept between calls, so each caller gets its own list to change freely.
 */
#pragma once
// Sample messages of every kind for the bubble tests and the screenshots.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::muestras {

// A small PNG, as the bytes of a photo still being sent.
inline Json png(int ancho, int alto) {
  // Both sizes must be positive. Without an alpha channel, the last byte of the fill colour has no
  // effect.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, ancho, alto);
  gdk_pixbuf_fill(pixbuf, 0x3a8fd0ff);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  // The encoder allocates the buffer, so the bytes are copied before it is freed.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return Json::binary(std::move(bytes));
}

// The keys in extra win over the defaults: "i2" turns isMe to true and status to "pending". Nested
// objects are replaced whole, not merged, and extra must be an object.
inline Json mensaje(const char* id, const char* tipo, Json extra = Json::object()) {
  Json m = {{"id", id},           {"type", tipo},          {"sender", "Ana"},   {"senderId", "u-ana"},
            {"isMe", false},      {"status", "sent"},      {"createdAtMs", 1'799'990'000'000}};
  m.update(extra);
  return m;
}

// One message of every kind, from Ana, sent a little before the manual
// clocks of the tests start.
inline std::vector<Json> mensajesDeMuestra() {
  // The samples share one createdAtMs, so only their place in the list orders them. The event
  // starts 96,400,000 ms after it, that is 26 h 46 min 40 s. "f2" has the type "image" but the
  // name and path of a PDF.
  return {
      mensaje("t1", "user", {{"text", "Hola, ¿cómo va?"}}),
      mensaje("i1", "image", {{"text", "Foto"}, {"bytes", png(60, 40)}, {"width", 60}, {"height", 40}}),
      mensaje("i2", "image",
              {{"text", "subiendo"}, {"bytes", png(40, 40)}, {"isMe", true}, {"status", "pending"},
               {"uploadProgress", 0.5}}),
      mensaje("v1", "video", {{"text", "Video"}, {"mediaUrl", "/media/v.mp4"}}),
      mensaje("a1", "audio", {{"mediaUrl", "/media/n.m4a"}, {"duration", 42}}),
      mensaje("f1", "file", {{"text", "presupuesto_anual_2026_final_revisado.xlsx"}, {"size", "2,1 MB"},
                             {"mediaUrl", "/media/p.xlsx"}}),
      mensaje("f2", "image", {{"text", "informe.pdf"}, {"mediaUrl", "/media/informe.pdf"}}),
      mensaje("s1", "sticker", {{"bytes", png(90, 90)}}),
      mensaje("p1", "poll",
              {{"text", "¿Dónde?"},
               {"poll",
                {{"question", "¿Dónde comemos?"},
                 {"totalVoters", 1},
                 {"myVotes", Json::array({"a"})},
                 {"options", Json::array({{{"id", "a"}, {"text", "Acá"}, {"count", 1},
                                           {"voters", Json::array({{{"userId", "u1"}, {"name", "Lu"}}})}},
                                          {{"id", "b"}, {"text", "Allá"}, {"count", 0}}})}}}}),
      mensaje("c1", "contact", {{"contact", {{"userId", "u9"}, {"name", "Bruno"}, {"username", "bruno"}}}}),
      mensaje("e1", "event",
              {{"event",
                {{"title", "Cena"},
                 {"startsAt", 1'800'086'400'000},
                 {"place", "Casa"},
                 {"attendance", {{"going", Json::array({{{"userId", "u1"}, {"name", "Lu"}}})}}}}}}),
      mensaje("l1", "location", {{"location", {{"lat", 40.4168}, {"lng", -3.7038}, {"accuracy", 20},
                                               {"address", "Puerta del Sol"}}}}),
  };
}

}  // namespace zavilo::muestras
