/*
 * Exercises the registry through which plugins are published under a name and found again by name
 * and interface. A view supplies the registry, and small fake plugins are published through its
 * registrars and looked up in several ways. The last test checks the table of plugin kinds itself,
 * with no view.
 */
#include "engine/plugin_registry.h"

#include "engine/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace zavilo::engine {
namespace {

// Two unrelated plugin interfaces, as the application would declare them.
class TimeZoneName : public Plugin {
 public:
  virtual std::string name() const = 0;
};
// Exists to be asked for and not found: the fake below does not implement it.
class Tray : public Plugin {};

class FakeTimeZoneName : public TimeZoneName {
 public:
  explicit FakeTimeZoneName(std::string zone) : zone_(std::move(zone)) {}
  std::string name() const override { return zone_; }

 private:
  std::string zone_;
};

class PluginRegistryTest : public ::testing::Test {
 protected:
  View view_{Project(".", {})};
  // A reference into the view, which is declared first so that it already exists when this is
  // bound.
  PluginRegistry& registry_ = view_.registry();
};

TEST_F(PluginRegistryTest, LooksUpByNameAndInterface) {
  const auto published = std::make_shared<FakeTimeZoneName>("America/Argentina/Buenos_Aires");
  registry_.registrarFor("time_zone_name").publish(published);

  EXPECT_EQ(registry_.lookup<TimeZoneName>("time_zone_name"), published);
  // The kind and the written name lead to the same entry, so either can be used on each side.
  EXPECT_EQ(registry_.lookup<TimeZoneName>(PluginKind::TimeZoneName), published);
  EXPECT_EQ(registry_.lookup<Tray>("time_zone_name"), nullptr) << "it does not implement that interface";
  EXPECT_EQ(registry_.lookup<TimeZoneName>("system_tray"), nullptr) << "nothing published under that name";
}

TEST_F(PluginRegistryTest, ALaterPublicationReplacesTheEarlierOne) {
  registry_.registrarFor(PluginKind::TimeZoneName).publish(std::make_shared<FakeTimeZoneName>("UTC"));
  registry_.registrarFor(PluginKind::TimeZoneName).publish(std::make_shared<FakeTimeZoneName>("Europe/Madrid"));

  const auto zone = registry_.lookup<TimeZoneName>(PluginKind::TimeZoneName);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->name(), "Europe/Madrid");
}

TEST(PluginKinds, EachKindHasItsOwnRegistrarName) {
  std::set<std::string_view> names;
  for (const PluginKindName& each : kPluginKinds) {
    EXPECT_FALSE(each.registrarName.empty());
    names.insert(each.registrarName);
  }
  // The set drops repeated names, so the sizes match only when no two kinds share one.
  EXPECT_EQ(names.size(), kPluginKinds.size());
}

}  // namespace
}  // namespace zavilo::engine
