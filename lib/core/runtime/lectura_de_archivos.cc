#include "core/runtime/lectura_de_archivos.h"

#include "core/runtime/background_worker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zavilo {
namespace {

BackgroundWorker& lectorDeArchivos() {
  // Never joined: a read that never ends (a pipe, a hung network mount) must
  // not keep the application from exiting.
  static BackgroundWorker* lector = new BackgroundWorker("archivos");
  return *lector;
}

[[noreturn]] void fallar(int error, const std::string& path) {
  throw std::system_error(error, std::generic_category(), "no se pudo leer " + path);
}

// The descriptor closes however the read ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::vector<std::uint8_t> leerArchivo(const std::string& path) {
  const Descriptor archivo(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (archivo.fd() < 0) fallar(errno, path);
  std::vector<std::uint8_t> bytes;
  struct stat datos {};
  if (::fstat(archivo.fd(), &datos) == 0 && S_ISREG(datos.st_mode)) bytes.reserve(static_cast<std::size_t>(datos.st_size));
  // Read up to the end, whatever the size said: the file may grow meanwhile,
  // and a pipe has no size at all.
  std::vector<std::uint8_t> bloque(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(archivo.fd(), bloque.data(), bloque.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fallar(errno, path);
    if (n == 0) return bytes;
    bytes.insert(bytes.end(), bloque.begin(), bloque.begin() + n);
  }
}

Task<std::vector<std::uint8_t>> leerArchivoEnSegundoPlano(std::string path) {
  return lectorDeArchivos().run([path = std::move(path)] { return leerArchivo(path); });
}

}  // namespace zavilo
