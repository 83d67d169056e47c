#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <glib.h>
#include <glib/gstdio.h>

#include "core/auth/secret_store.h"

namespace zavilo {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + g_strerror(errno));
}

void writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("No se pudo escribir el token del dispositivo");
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// The folder may already exist with looser rights: the preferences, which
// keep their file beside the token, may have made it first. It is the
// application's own folder, so it is closed to everyone but its owner
// before the secret goes in.
void closeToOthers(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("No se pudo abrir la carpeta del token");
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && info.st_uid == ::geteuid() && (info.st_mode & 0777) != 0700) ok = ::fchmod(fd, 0700) == 0;
  const int error = errno;
  ::close(fd);
  if (!ok) {
    errno = error;
    fail("No se pudo cerrar la carpeta del token a otros usuarios");
  }
}

}  // namespace

OwnerOnlyFileStore::OwnerOnlyFileStore(std::filesystem::path file) : file_(std::move(file)) {}

Task<std::optional<std::string>> OwnerOnlyFileStore::lookup() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) co_return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  co_return buffer.str();
}

Task<> OwnerOnlyFileStore::store(std::string secret) {
  const std::string dir = file_.parent_path().string();
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) fail("No se pudo crear la carpeta del token");
  closeToOthers(dir);
  // Created exclusively with mode 0600, so no other user ever sees the
  // secret, not even for the moment between creating and writing.
  std::string pattern = (file_.parent_path() / (file_.filename().string() + ".XXXXXX")).string();
  int fd = g_mkstemp_full(pattern.data(), O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) fail("No se pudo crear el archivo del token");
  try {
    writeAll(fd, secret);
    if (::fsync(fd) != 0) fail("No se pudo guardar el token del dispositivo");
  } catch (...) {
    ::close(fd);
    g_unlink(pattern.c_str());
    throw;
  }
  ::close(fd);
  if (g_rename(pattern.c_str(), file_.c_str()) != 0) {
    g_unlink(pattern.c_str());
    fail("No se pudo guardar el token del dispositivo");
  }
  co_return;
}

Task<> OwnerOnlyFileStore::clear() {
  if (g_unlink(file_.c_str()) != 0 && errno != ENOENT) fail("No se pudo borrar el token del dispositivo");
  co_return;
}

}  // namespace zavilo
