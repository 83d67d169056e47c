/*
 * Runs table rows as request tests against a fake server. A row pairs a call on the repositories
 * with the request it should produce, and its patterns become real paths and bodies when fill
 * swaps placeholders for ids, encoded for paths and raw for bodies. Two parameterized tests share
 * one request comparison: the first arranges data, calls with the seeded ids and then checks the
 * answer, while the second calls with ids full of reserved characters and looks at the request
 * alone. The asJson overloads turn differently typed tasks into one Json task, so a row's call has
 * a single signature.
 */
#include "unit/repositories/endpoint_table.h"

namespace zavilo::testing {
namespace {

using Slot = std::pair<const char*, PathId Ids::*>;

// Pairs a placeholder's text with the Ids member that supplies it. A new member of Ids needs an
// entry here too, or its placeholder stays in the pattern untouched.
constexpr Slot kSlots[] = {
    {"chat", &Ids::chat},           {"message", &Ids::message},
    {"poll", &Ids::poll},           {"event", &Ids::event},
    {"user", &Ids::user},           {"milestone", &Ids::milestone},
    {"item", &Ids::item},           {"attachment", &Ids::attachment},
    {"label", &Ids::label},         {"column", &Ids::column},
    {"entry", &Ids::entry},         {"filter", &Ids::filter},
    {"link", &Ids::link},           {"claim", &Ids::claim},
    {"option", &Ids::option},       {"equipo", &Ids::equipo},
    {"agent", &Ids::agent},         {"tarea", &Ids::tarea},
    {"ownColumn", &Ids::ownColumn}, {"stateColumn", &Ids::stateColumn},
};

// The braces are part of the match, so {column} does not touch {ownColumn} and the outer braces of
// a JSON body stay. With the hostile link, /api/links/{link} becomes /api/links/lk%2C13, while a
// body gets lk,13. Raw ids go in without JSON escaping, so they must hold no quote or backslash.
std::string fill(std::string text, const Ids& ids, bool encoded) {
  for (const auto& [name, member] : kSlots) {
    const std::string placeholder = std::string("{") + name + "}";
    const std::string value = encoded ? (ids.*member).encoded : (ids.*member).raw;
    // Resuming after the inserted value handles a repeated placeholder and keeps the search from
    // matching inside what it just wrote.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
      text.replace(at, placeholder.size(), value);
  }
  return text;
}

PathId plain(std::string id) { return {id, id}; }

}  // namespace

Ids Ids::seeded() {
  // Filled by position, in the order Ids declares its members. They all have the type PathId, so
  // two swapped entries would still compile.
  return {plain("c-producto"), plain("m-producto-6"), plain("m-producto-3"),  plain("m-producto-4"),
          plain("u-martin"),   plain("t-101"),        plain("st-2"),          plain("ad-1"),
          plain("lab-diseno"), plain("lab-revision"), plain("tr-3"),          plain("f-producto"),
          plain("lk-soporte"), plain("cl-1"),         plain("disp-gimnasio"), plain("eq-producto"),
          plain("ag-1"),       plain("t-102"),        plain("mt-hoy"),        plain("me-esperando")};
}

Ids Ids::hostile() {
  // The encoded halves are written out by hand, so the expectation does not lean on the encoder
  // being tested. A percent sign itself becomes %25, as in st%257, and ñ becomes its two UTF-8
  // bytes, %C3%B1. The numbers 1 to 20 follow the member order, so a mismatch points at its
  // member.
  return {{"c/1", "c%2F1"},     {"m?2", "m%3F2"},         {"p/../3", "p%2F..%2F3"}, {"ev 4", "ev%204"},
          {"u 5#", "u%205%23"}, {"t/../6", "t%2F..%2F6"}, {"st%7", "st%257"},       {"ad&8", "ad%268"},
          {"lab+9", "lab%2B9"}, {"col/10", "col%2F10"},   {"ñ=11", "%C3%B1%3D11"},  {"f;12", "f%3B12"},
          {"lk,13", "lk%2C13"}, {"cl@14", "cl%4014"},     {"op:15", "op%3A15"},     {"eq 16", "eq%2016"},
          {"ag/17", "ag%2F17"}, {"t?18#", "t%3F18%23"},   {"mt/19", "mt%2F19"},     {"me 20", "me%2020"}};
}

std::string Ids::path(const std::string& pattern) const { return fill(pattern, *this, true); }

std::string Ids::body(const std::string& pattern) const { return fill(pattern, *this, false); }

Task<Json> asJson(Task<Json> task) { co_return co_await task; }

Task<Json> asJson(Task<> task) {
  co_await task;
  // A default Json is null, which is what the rows' nothingReturned checks look for.
  co_return Json();
}

Task<Json> asJson(Task<std::vector<Json>> task) { co_return Json(co_await task); }

Task<Json> asJson(Task<std::optional<std::int64_t>> task) {
  auto value = co_await task;
  // Tests presence, not the number: a 0 stays 0, and an empty optional becomes null.
  co_return value ? Json(*value) : Json();
}

Task<Json> asJson(Task<std::optional<Json>> task) {
  auto value = co_await task;
  co_return value ? *value : Json();
}

Task<Json> asJson(Task<std::string> task) { co_return Json(co_await task); }

Task<Json> asJson(Task<bool> task) { co_return Json(co_await task); }

namespace {

class EndpointTest : public RepositoryTest, public ::testing::WithParamInterface<Endpoint> {
 protected:
  Repositories repositories() {
    return {repository_, repository_.mobile(), repository_.miTablero(), repository_.agentes()};
  }

  void expectRequestWith(const Ids& ids) {
    const Endpoint& row = GetParam();
    // Guards lastRequest against an empty log. A failed ASSERT returns from this helper, not from
    // the test that called it.
    ASSERT_FALSE(server_.requests().empty());
    const fake::FakeRequest& request = lastRequest();
    EXPECT_EQ(request.method, row.method);
    // The raw path is compared because a decoded one would hide whether a slash inside an id was
    // sent as %2F.
    EXPECT_EQ(request.rawPath, ids.path(row.path));
    EXPECT_EQ(request.rawQuery, row.query);
    if (row.body) {
      EXPECT_EQ(request.body, ids.body(*row.body));
      // A missing header reads as empty text, so it fails the comparison instead of throwing.
      EXPECT_EQ(request.headers.count("content-type") ? request.headers.at("content-type") : "", "application/json");
    } else {
      EXPECT_EQ(request.body, "");
      EXPECT_FALSE(request.headers.contains("content-type"));
    }
  }
};

TEST_P(EndpointTest, ReadsTheSeededServersAnswer) {
  const Endpoint& row = GetParam();
  const Ids ids = Ids::seeded();
  if (row.arrange) row.arrange(workspace());
  // Must outlive the await, since the row's call takes it by reference.
  Repositories repositories = this->repositories();
  Json result = await(row.call(repositories, ids));
  expectRequestWith(ids);
  row.check(result, workspace());
}

TEST_P(EndpointTest, SendsEachIdAsOneEncodedSegment) {
  const Ids ids = Ids::hostile();
  Repositories repositories = this->repositories();
  // Remembering the count proves below that this call sent something; otherwise the last request
  // could be an earlier one.
  const std::size_t before = server_.requests().size();
  try {
    await(GetParam().call(repositories, ids));
  } catch (const std::exception&) {
    // Nothing has these ids: the server answers 404, which is not the point here.
  }
  ASSERT_GT(server_.requests().size(), before);
  expectRequestWith(ids);
}

// The names become part of the test names, so they must be unique within an instantiation and hold
// only letters, digits or underscores.
std::string nameOf(const ::testing::TestParamInfo<Endpoint>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Chats, EndpointTest, ::testing::ValuesIn(chatEndpoints()), nameOf);
INSTANTIATE_TEST_SUITE_P(Tasks, EndpointTest, ::testing::ValuesIn(taskEndpoints()), nameOf);
INSTANTIATE_TEST_SUITE_P(Profile, EndpointTest, ::testing::ValuesIn(profileEndpoints()), nameOf);
INSTANTIATE_TEST_SUITE_P(Overview, EndpointTest, ::testing::ValuesIn(overviewEndpoints()), nameOf);
INSTANTIATE_TEST_SUITE_P(BoardAndAgents, EndpointTest, ::testing::ValuesIn(boardAndAgentEndpoints()), nameOf);

}  // namespace
}  // namespace zavilo::testing
