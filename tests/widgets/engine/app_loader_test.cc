/*
 * Checks where the application library is looked for and how a failed load is reported. Each
 * failure case builds its own bad library in a private directory, and the same test opens it
 * twice, once within the run and once ahead of it. Both ways must end in a result that is not
 * loaded, with an error that names the library and the reason and is also written to stderr.
 */
#include "engine/app_loader.h"

#include "engine/project.h"
#include "engine/view.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace zavilo::engine {
namespace {

TEST(AppLoader, TheDefaultLibraryIsTheBuiltApplicationBesideTheProgram) {
  // Test programs sit beside the runner, so their bundle is the runner's.
  EXPECT_TRUE(std::filesystem::is_regular_file(AppLoader::defaultLibrary(Project::ofRunningProgram({}))));
}

// The library is made by a function because the private directory exists only once the test is
// running.
struct FailureCase {
  std::string name;
  // Makes the library to load inside a private directory.
  std::function<std::filesystem::path(const std::filesystem::path& directory)> library;
  std::string reason;  // part of the error
};
// GoogleTest finds this by its name and prints the case readably instead of as raw bytes.
void PrintTo(const FailureCase& each, std::ostream* out) { *out << each.name; }

class AppLoaderFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Opened by `run` itself or ahead on a thread of its own, the failure reads
// and is reported the same, by `run`.
TEST_P(AppLoaderFailureTest, ReportsWhyTheApplicationDidNotLoad) {
  zavilo::testing::TempDir directory;
  const std::filesystem::path library = GetParam().library(directory.path());
  View view(Project(directory.path(), {}));

  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "opened ahead" : "opened by run");
    // A new loader for each pass, so the second cannot reuse what the first one opened.
    AppLoader loader(library);
    ::testing::internal::CaptureStderr();
    // The capture has already begun, so output written while opening ahead would be caught too.
    if (ahead) loader.openAhead();
    const AppLoadResult result = loader.run(view);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(result.loaded);
    EXPECT_NE(result.error.find(library.string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
    EXPECT_NE(stderrText.find(result.error), std::string::npos) << stderrText;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, AppLoaderFailureTest,
    ::testing::Values(
        FailureCase{"missing",
                    [](const std::filesystem::path& directory) { return directory / "lib/libzavilo_app.so"; },
                    "No se pudo cargar"},
        FailureCase{"not_a_library",
                    [](const std::filesystem::path& directory) {
                      const auto library = directory / "libzavilo_app.so";
                      // The temporary stream closes at the end of this statement, so the whole
                      // text is on disk before the path is returned. The file exists but the
                      // dynamic loader rejects it.
                      std::ofstream(library) << "no soy una biblioteca\n";
                      return library;
                    },
                    "No se pudo cargar"},
        FailureCase{"without_the_entry",
                    [](const std::filesystem::path&) {
                      // A genuine library that does open, so the failure comes from the later
                      // search for the entry function. The private directory is not needed here.
                      return Project::ofRunningProgram({}).libraryDirectory() / "libzavilo_engine.so";
                    },
                    "no tiene la entrada zavilo_app_main"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zavilo::engine
