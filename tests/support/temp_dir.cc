/*
 * Creates a uniquely named directory under the system's temporary folder and deletes its tree on
 * destruction.
 */
#include "support/temp_dir.h"

#include <stdexcept>
#include <string>

#include <glib.h>

namespace zavilo::testing {

TempDir::TempDir() {
  GError* error = nullptr;
  gchar* made = g_dir_make_tmp("zavilo-test-XXXXXX", &error);
  if (!made) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("no temp dir: " + message);
  }
  path_ = made;
  g_free(made);
}

TempDir::~TempDir() {
  // Taking an error_code keeps filesystem errors from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zavilo::testing
