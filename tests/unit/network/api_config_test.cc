/*
 * Checks the addresses and headers that ApiConfig builds and how encodePathSegment escapes one
 * path segment. The base URL and the media token are static state of ApiConfig, so the fixture
 * reads the base before a test body runs and puts it back afterwards. The URL tables run through
 * that fixture, one test per row. encodePathSegment needs neither base nor token, so its table
 * uses a plain parameterized fixture.
 */
#include "core/config/api_config.h"

#include <gtest/gtest.h>

#include "core/network/uri_encoding.h"

namespace zavilo {
namespace {

// Every test sets the base URL it needs and puts the build's back.
class ApiConfigTest : public ::testing::Test {
 protected:
  ApiConfigTest() : original_(ApiConfig::baseUrl()) {}
  // Runs after a failed check too, so a changed base does not leak into the next test. The token
  // is not saved but cleared: one set before the test is lost.
  ~ApiConfigTest() override {
    ApiConfig::useBaseUrlForTesting(original_);
    ApiConfig::setMediaToken(std::nullopt);
  }

 private:
  std::string original_;
};

// In the tables, name becomes part of the test's name, so it must be unique within its suite and
// hold only characters gtest accepts there, with no spaces or dashes.
struct WsCase {
  const char* name;
  const char* base;
  const char* token;
  const char* expected;
};

class WsUrlTest : public ApiConfigTest, public ::testing::WithParamInterface<WsCase> {};

TEST_P(WsUrlTest, BuildsTheSocketUrlFromTheBase) {
  ApiConfig::useBaseUrlForTesting(GetParam().base);
  EXPECT_EQ(ApiConfig::wsUrl(GetParam().token), GetParam().expected);
}

// https gives wss and http gives ws. Port 443 is dropped as the default of https while 8443 stays,
// and the slash that ends one base does not double the one of /ws. In the token a space becomes
// %20 and a plus %2B, so a reader that takes + for a space still gets the token back; ñ is two
// bytes in UTF-8, C3 and B1, each escaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, WsUrlTest,
    ::testing::Values(
        WsCase{"HttpsWithoutPortIsWss", "https://api.zavilo.app", "abc", "wss://api.zavilo.app/ws?token=abc"},
        WsCase{"HttpKeepsAnExplicitPort", "http://127.0.0.1:8787", "abc", "ws://127.0.0.1:8787/ws?token=abc"},
        WsCase{"DefaultPortIsLeftOut", "https://api.zavilo.app:443/", "abc", "wss://api.zavilo.app/ws?token=abc"},
        WsCase{"OtherPortOfHttpsIsKept", "https://api.zavilo.app:8443", "abc", "wss://api.zavilo.app:8443/ws?token=abc"},
        WsCase{"ReservedCharactersAreEncoded", "https://api.zavilo.app", "a+b/c?d&e=f g#h%",
               "wss://api.zavilo.app/ws?token=a%2Bb%2Fc%3Fd%26e%3Df%20g%23h%25"},
        WsCase{"NonAsciiIsEncodedAsUtf8", "https://api.zavilo.app", "ñ", "wss://api.zavilo.app/ws?token=%C3%B1"}),
    [](const auto& info) { return info.param.name; });

// The whole string is compared, so the order of the parameters counts. A bare & in the secret
// would end its value after "s", hence s%262.
TEST_F(ApiConfigTest, PairingUrlCarriesPairingThenSecret) {
  ApiConfig::useBaseUrlForTesting("https://api.zavilo.app");
  EXPECT_EQ(ApiConfig::wsPairingUrl("p/1", "s&2"), "wss://api.zavilo.app/ws?pairing=p%2F1&secret=s%262");
}

// An empty optional differs from an empty string: as a path it means none was given, as a result
// it means there is no URL to load.
struct MediaCase {
  const char* name;
  std::optional<std::string_view> path;
  std::optional<std::string> expected;
};

class MediaUrlTest : public ApiConfigTest, public ::testing::WithParamInterface<MediaCase> {};

TEST_P(MediaUrlTest, ResolvesOnlyWithinTheApiHost) {
  ApiConfig::useBaseUrlForTesting("https://api.zavilo.app");
  EXPECT_EQ(ApiConfig::mediaUrl(GetParam().path), GetParam().expected);
}

// A path that starts with two slashes would resolve to a new host, so it gives nothing, while a
// complete https URL passes as it is. Dot segments cannot climb above the root: /../../etc/passwd
// ends as /etc/passwd on the API host.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaUrlTest,
    ::testing::Values(
        MediaCase{"RelativePathGetsTheBase", "/media/a.png", "https://api.zavilo.app/media/a.png"},
        MediaCase{"QueryIsKept", "/media/a.png?v=2", "https://api.zavilo.app/media/a.png?v=2"},
        MediaCase{"FullUrlIsUnchanged", "https://cdn.example.com/a.png", "https://cdn.example.com/a.png"},
        MediaCase{"EmptyGivesNothing", "", std::nullopt},
        MediaCase{"AbsentGivesNothing", std::nullopt, std::nullopt},
        MediaCase{"NetworkPathToAnotherHostIsRefused", "//evil.example.com/a.png", std::nullopt},
        MediaCase{"OtherSchemeIsRefused", "javascript:alert(1)", std::nullopt},
        MediaCase{"DotSegmentsStayOnTheHost", "/../../etc/passwd", "https://api.zavilo.app/etc/passwd"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ApiConfigTest, MediaHeadersFollowTheToken) {
  ApiConfig::setMediaToken("t-123");
  EXPECT_EQ(ApiConfig::mediaHeaders(), (ApiConfig::Headers{{"Authorization", "Bearer t-123"}}));
  // An empty token counts as none; otherwise the header would read "Bearer " with nothing after
  // it.
  ApiConfig::setMediaToken("");
  EXPECT_TRUE(ApiConfig::mediaHeaders().empty());
  // Set again so that the last check shows nullopt clearing a real token, not the effect of the
  // empty one.
  ApiConfig::setMediaToken("t-123");
  ApiConfig::setMediaToken(std::nullopt);
  EXPECT_TRUE(ApiConfig::mediaHeaders().empty());
}

TEST_F(ApiConfigTest, ChatLinkEncodesTheCodeAsOneComponent) {
  ApiConfig::useBaseUrlForTesting("https://api.zavilo.app/");
  EXPECT_EQ(ApiConfig::linkDeChat("ab/c d?"), "https://api.zavilo.app/chat/ab%2Fc%20d%3F");
}

struct SegmentCase {
  const char* name;
  const char* id;
  const char* expected;
};

class PathSegmentTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(PathSegmentTest, StaysOneSegment) { EXPECT_EQ(encodePathSegment(GetParam().id), GetParam().expected); }

// "." and ".." have a meaning of their own as whole segments, so they are escaped, while the dot
// inside "c-123_x.y~" stays. The percent sign is escaped too, or it would read as the start of an
// escape.
INSTANTIATE_TEST_SUITE_P(Cases, PathSegmentTest,
                         ::testing::Values(SegmentCase{"Plain", "c-123_x.y~", "c-123_x.y~"},
                                           SegmentCase{"Slash", "a/b", "a%2Fb"},
                                           SegmentCase{"QueryAndFragment", "a?b#c", "a%3Fb%23c"},
                                           SegmentCase{"Percent", "100%", "100%25"},
                                           SegmentCase{"Dot", ".", "%2E"},
                                           SegmentCase{"DotDot", "..", "%2E%2E"},
                                           SegmentCase{"Space", "a b", "a%20b"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zavilo
