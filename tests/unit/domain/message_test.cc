/*
 * Feeds JSON maps to Message::fromMap and checks that a field of the wrong kind falls back to a
 * default or to absent without spoiling the rest of the message. toMap is the way back and writes
 * its keys in a fixed order, leaving out payloads that were only guessed from the text. respaldo
 * is a stricter second reader that keeps a few fields and converts hardly anything. Captions are
 * worked out from the type and text after reading.
 */
#include "features/workspace/domain/models/message.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// The result is dereferenced unchecked, so pass only valid JSON literals.
Json parse(const char* text) { return *json::parse(text); }

TEST(Message, AMapWithOnlyAnIdIsAPlainEmptyMessage) {
  const Message m = Message::fromMap(parse(R"({"id":"m1"})"));
  EXPECT_EQ(m.id, "m1");
  EXPECT_EQ(m.type, MessageType::user);
  EXPECT_EQ(m.sender, "");
  EXPECT_EQ(m.text, "");
  EXPECT_EQ(m.time, "");
  EXPECT_EQ(m.status, std::nullopt);
  EXPECT_EQ(m.fallo, std::nullopt);
  EXPECT_TRUE(m.reactions.empty());
  EXPECT_TRUE(m.mentions.empty());
  // These five keys are written even when empty; the optional ones appear only when they hold a
  // value.
  EXPECT_EQ(json::dump(m.toMap()), R"({"id":"m1","sender":"","text":"","type":"user","time":""})");
}

TEST(Message, ReadsNumbersWrittenAsText) {
  // Reals round to the nearest integer with halves going away from zero, so -2.5 gives -3 and
  // "7.5" gives 8. Numeric text may have spaces around it. Infinity and 1e300 have no 64-bit
  // integer value and must read as absent, not as some clamped or wrapped number.
  const struct {
    const char* name;
    Json value;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"integer", 1700000000123, 1700000000123}, {"real .6 rounds up", 10.6, 11},  {"real .5 away from 0", -2.5, -3},
      {"numeric text", " 42 ", 42},               {"real text", "7.5", 8},         {"other text", "ayer", std::nullopt},
      {"infinite text", "inf", std::nullopt},     {"boolean", true, std::nullopt}, {"list", Json::array(), std::nullopt},
      {"too large", 1e300, std::nullopt},
  };
  // createdAtMs and duration share one reading rule, so both get the whole table.
  for (const auto& c : cases) {
    EXPECT_EQ(Message::fromMap(Json{{"createdAtMs", c.value}}).createdAtMs, c.expected) << c.name;
    EXPECT_EQ(Message::fromMap(Json{{"duration", c.value}}).duration, c.expected) << c.name;
  }
}

TEST(Message, ReadsBooleansWrittenAsNumbersOrText) {
  // A number is true when it is not zero, so 0.5 counts as true. Text must be exactly "true" or
  // "false" in small letters. Anything else stays absent, which is kept apart from a real false.
  const struct {
    Json value;
    std::optional<bool> expected;
  } cases[] = {
      {true, true}, {false, false}, {1, true}, {0, false}, {0.5, true}, {"true", true}, {"false", false},
      {"TRUE", std::nullopt}, {"sí", std::nullopt}, {Json(), std::nullopt}, {Json::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Message::fromMap(Json{{"isMe", c.value}}).isMe, c.expected) << json::dump(c.value);
    EXPECT_EQ(Message::fromMap(Json{{"starred", c.value}}).starred, c.expected) << json::dump(c.value);
  }
}

TEST(Message, TakesWidthAndHeightOnlyAsAPair) {
  // 639.5 rounds to 640, the same half-up step as for other numbers.
  const auto both = Message::fromMap(parse(R"({"width":639.5,"height":480})"));
  EXPECT_EQ(both.width, 640);
  EXPECT_EQ(both.height, 480);
  // A zero side makes the pair useless, so the valid 640 is dropped too.
  const auto one = Message::fromMap(parse(R"({"width":640,"height":0})"));
  EXPECT_EQ(one.width, std::nullopt);
  EXPECT_EQ(one.height, std::nullopt);
  // Numeric text is refused here, although createdAtMs and duration accept it.
  EXPECT_EQ(Message::fromMap(parse(R"({"width":"640","height":480})")).height, std::nullopt);
}

TEST(Message, ReadsTextsAndStatusTolerantly) {
  // Plain values of another kind become text: 17 gives "17" and true gives "true". Type and status
  // are matched by exact letters, so "IMAGE" falls to user and "SEEN" to sent. uploadProgress does
  // not accept text, and a replyTo that is not a map is dropped.
  Json map = parse(R"({"id":17,"text":true,"type":"IMAGE","time":9.5,"size":2048,"status":"SEEN","mediaUrl":"/m/1.png","uploadProgress":"0.5",
    "mentions":["u1",2,null,{"x":1}],"myReaction":"👍","milestoneEstado":{"id":"t"},"replyTo":"m0"})");
  // Halves of a surrogate pair that arrived one at a time.
  map["sender"] = "Ana \xED\xA0\xBD";
  map["senderUsername"] = "ana\xED\xB0\x80";
  const auto m = Message::fromMap(map);
  EXPECT_EQ(m.id, "17");
  // A lone surrogate half takes three bytes in this encoding and is not valid UTF-8. The whole
  // half becomes one U+FFFD, not one for each byte, and the text before it stays.
  EXPECT_EQ(m.sender, "Ana \xEF\xBF\xBD");
  EXPECT_EQ(m.text, "true");
  EXPECT_EQ(m.type, MessageType::user);
  EXPECT_EQ(m.time, "9.5");
  EXPECT_EQ(m.senderUsername, "ana\xEF\xBF\xBD");
  EXPECT_EQ(m.size, "2048");
  EXPECT_EQ(m.status, MessageStatus::sent);
  EXPECT_EQ(m.uploadProgress, std::nullopt);
  // The number is turned into text, while null and the map have no usable text form and are
  // skipped without losing the list.
  EXPECT_EQ(m.mentions, (std::vector<std::string>{"u1", "2"}));
  EXPECT_EQ(m.myReaction, "👍");
  EXPECT_EQ(m.milestoneEstado, Json({{"id", "t"}}));
  EXPECT_EQ(m.replyTo, std::nullopt);
  // A null status means no status at all; only an unrecognised text turns into sent.
  EXPECT_EQ(Message::fromMap(parse(R"({"status":null})")).status, std::nullopt);
  EXPECT_EQ(Message::fromMap(parse(R"({"status":"read"})")).status, MessageStatus::read);
}

TEST(Message, ReadsTheFailureOfAFailedSend) {
  // A missing falloTexto gets a standard text, but a key of the wrong kind discards the whole
  // failure, even when the code is good. An unknown code is still a failure, while a missing or
  // numeric one is not.
  const struct {
    const char* name;
    const char* map;
    std::optional<FalloDeEnvio> expected;
  } cases[] = {
      {"unknown code, no text", R"({"falloCodigo":"raro"})",
       FalloDeEnvio{CodigoDeFallo::desconocido, "No se pudo enviar", std::nullopt}},
      {"code as a number", R"({"falloCodigo":5,"falloTexto":"x"})", std::nullopt},
      {"text of another kind", R"({"falloCodigo":"servidor","falloTexto":5})", std::nullopt},
      {"detail of another kind", R"({"falloCodigo":"servidor","falloDetalle":[]})", std::nullopt},
      {"no code", R"({"falloTexto":"x"})", std::nullopt},
      {"full", R"({"falloCodigo":"sin_fuente","falloTexto":"Ya no está","falloDetalle":"Quitalo"})",
       FalloDeEnvio{CodigoDeFallo::sinFuente, "Ya no está", "Quitalo"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Message::fromMap(parse(c.map)).fallo, c.expected) << c.name;
}

TEST(Message, ABrokenPayloadLeavesTheRestOfTheMessage) {
  // Each payload is judged alone: options that are not a list, a blank title and a textual
  // latitude drop their own payload only. The contact is read although the type is poll, so
  // payloads do not depend on the type.
  const auto m = Message::fromMap(parse(R"({"id":"m1","type":"poll","text":"📊 Encuesta: ¿Qué?","isMe":true,
    "poll":{"question":"¿Qué?","options":"no es una lista"},
    "contact":{"name":"Ana"},"event":{"title":"  "},"location":{"lat":"1","lng":2}})"));
  EXPECT_EQ(m.id, "m1");
  EXPECT_EQ(m.isMe, true);
  EXPECT_EQ(m.poll, std::nullopt);
  ASSERT_TRUE(m.contact);
  EXPECT_EQ(m.contact->name, "Ana");
  EXPECT_EQ(m.event, std::nullopt);
  EXPECT_EQ(m.location, std::nullopt);
}

TEST(Message, ReadsEventsAndLocationsBackFromTheirText) {
  // Without an "event" payload the event is rebuilt from the text, which works only for type event
  // and a text in the expected "Evento: title · date" shape.
  const auto event = Message::fromMap(parse(R"({"type":"event","text":"Evento: Asado · 14 Mar 2026 · Club"})"));
  ASSERT_TRUE(event.event);
  EXPECT_TRUE(event.event->deRespaldo);
  EXPECT_EQ(event.event->title, "Asado");
  // deRespaldo marks a rebuilt event and keeps it out of the map. Otherwise a guess from the text
  // would be stored as if it had been sent as a real payload.
  EXPECT_FALSE(event.toMap().contains("event"));
  EXPECT_EQ(Message::fromMap(parse(R"({"type":"event","text":"Asado el sábado"})")).event, std::nullopt);
  EXPECT_EQ(Message::fromMap(parse(R"({"type":"user","text":"Evento: Asado · 14 Mar 2026"})")).event, std::nullopt);

  const Ubicacion obelisco{-34.6037, -58.3816, std::nullopt, "Obelisco", false};
  // The text comes from textoDeUbicacion and not from a literal, which ties writer and reader
  // together: a format change in one alone fails here.
  const auto place = Message::fromMap(Json{{"type", "location"}, {"text", textoDeUbicacion(obelisco)}});
  ASSERT_TRUE(place.location);
  EXPECT_TRUE(place.location->deTexto);
  EXPECT_EQ(place.location->address, "Obelisco");
  EXPECT_FALSE(place.toMap().contains("location"));

  // A location that came as a payload is written back, unlike the one read from text.
  const auto sent = Message::fromMap(parse(R"({"type":"location","location":{"lat":1.5,"lng":2}})"));
  ASSERT_TRUE(sent.location);
  EXPECT_EQ(sent.toMap()["location"], sent.location->aPayload());
}

TEST(Message, KeepsOnlyMapReactionsAndCopiesThem) {
  Json map = parse(R"({"reactions":[{"emoji":"👍","count":1},"x",3],"replyTo":{"id":"m0"}})");
  const auto m = Message::fromMap(map);
  // Changing the source after reading shows that the message holds its own copy. If it shared the
  // data, the count below would be 9 and the reply id "otro".
  map["reactions"][0]["count"] = 9;
  map["replyTo"]["id"] = "otro";
  ASSERT_EQ(m.reactions.size(), 1u);
  EXPECT_EQ(m.reactions[0]["count"], 1);
  EXPECT_EQ((*m.replyTo)["id"], "m0");
  // A single map is not taken as a list of one.
  EXPECT_TRUE(Message::fromMap(parse(R"({"reactions":{"emoji":"👍"}})")).reactions.empty());
}

TEST(Message, KeepsPhotoBytesOnlyWhenTheyAreBytes) {
  // Only the binary JSON kind is accepted. An array with the same three numbers is refused, so
  // bytes that passed through plain JSON text do not come back as a photo.
  Json map = {{"type", "image"}, {"bytes", Json::binary({1, 2, 3})}};
  EXPECT_EQ(Message::fromMap(map).bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  map["bytes"] = Json::array({1, 2, 3});
  EXPECT_EQ(Message::fromMap(map).bytes, std::nullopt);
}

TEST(Message, WritesBackWhatItReadInKeyOrder) {
  // The comparison is by dumped text, so the source must list its keys in the order toMap uses and
  // hold each value in its final kind. A field added to toMap belongs here at the same position.
  const Json source = parse(R"({"id":"m1","sender":"Ana","text":"hola","type":"user","time":"10:05",
    "createdAtMs":100,"isMe":false,"senderId":"u1","senderUsername":"ana","isExternal":true,"mediaUrl":"/x",
    "uploadProgress":0.25,"duration":3,"size":"1 KB","width":2,"height":3,"edited":true,"forwarded":false,
    "starred":true,"isMilestone":true,"milestoneClosed":false,"milestoneEstado":{"id":"t"},"myReaction":"👍",
    "replyTo":{"id":"m0"},"status":"read","falloCodigo":"servidor","falloTexto":"Ups","falloDetalle":"Error",
    "reactions":[{"emoji":"👍","count":1}],"mentions":["u2"],"contact":{"userId":"u3","name":"Caro",
    "isMe":false,"available":true}})");
  EXPECT_EQ(json::dump(Message::fromMap(source).toMap()), json::dump(source));
  // The one key shown not to make the round trip.
  const Json deleted = Message::fromMap(parse(R"({"id":"m1","deleted":true})")).toMap();
  EXPECT_FALSE(deleted.contains("deleted"));
}

TEST(Message, CaptionsOfPhotosAndVideos) {
  const struct {
    const char* map;
    std::optional<std::string> foto;
    std::optional<std::string> video;
  } cases[] = {
      {R"({"type":"image","text":"  Playa  "})", "Playa", std::nullopt},
      {R"({"type":"image","text":"Foto: IMG_1.jpg"})", std::nullopt, std::nullopt},
      {R"({"type":"image","text":"Foto"})", std::nullopt, std::nullopt},
      {R"({"type":"video","text":" Gol "})", std::nullopt, "Gol"},
      {R"({"type":"video","text":"Video"})", std::nullopt, std::nullopt},
      {R"({"type":"user","text":"Playa"})", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto m = Message::fromMap(parse(c.map));
    EXPECT_EQ(m.pieDeFoto(), c.foto) << c.map;
    EXPECT_EQ(m.pieDeVideo(), c.video) << c.map;
  }
}

TEST(Message, RespaldoKeepsOnlyTheSafestFields) {
  // The wrong kinds are deliberate: fromMap would convert the id 5, the "100" and the 1, but
  // respaldo leaves them out. The text and the reactions are dropped even though they are well
  // formed.
  const auto m = Message::respaldo(parse(R"({"id":5,"sender":"Ana","time":"10:00","type":"image","text":"hola",
    "createdAtMs":"100","isMe":1,"mediaUrl":"/a.png","reactions":[{"emoji":"👍"}]})"));
  EXPECT_EQ(m.id, "");
  EXPECT_EQ(m.sender, "Ana");
  EXPECT_EQ(m.time, "10:00");
  EXPECT_EQ(m.type, MessageType::image);
  EXPECT_EQ(m.text, "");
  EXPECT_EQ(m.createdAtMs, std::nullopt);
  EXPECT_EQ(m.isMe, std::nullopt);
  EXPECT_EQ(m.mediaUrl, "/a.png");
  EXPECT_TRUE(m.reactions.empty());
  // The fraction is cut off here, giving 12, where fromMap would round 12.7 up to 13.
  EXPECT_EQ(Message::respaldo(parse(R"({"createdAtMs":12.7,"isMe":true})")).createdAtMs, 12);
}

}  // namespace
}  // namespace zavilo
