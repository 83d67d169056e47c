/*
 * Creates folders and reads, appends to, replaces and lists files, mostly through POSIX
 * descriptors, and throws when a step fails. Folders are built by walking from one open descriptor
 * to the next, while appending and replacing share one write loop that ends with a flush to disk.
 * No state is kept between calls, and each descriptor belongs to a scope object that closes it
 * when an exception passes.
 */
#include "core/desktop/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace zavilo::private_files {

namespace {

// Takes the error code from `errno` at the moment of the call, so nothing that can change it may
// run between the failure and this.
[[noreturn]] void failWith(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
  // Negative after a failed open, in which case there is nothing to close.
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

void writeAll(int fd, std::string_view text, const std::filesystem::path& path) {
  // `write` may accept fewer bytes than asked: if it takes 4 of 10, those 4 are dropped from the
  // view and the next round sends the other 6.
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      // A signal interrupted the call before any byte was written, so the same text is tried
      // again.
      if (errno == EINTR) continue;
      failWith("no se pudo escribir", path);
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::fsync(fd) != 0) failWith("no se pudo guardar", path);
}

}  // namespace

// For "a/b" this opens `trusted`, makes and opens "a" inside it, then makes "b" relative to the
// descriptor of "a". `trusted` itself must exist already and keeps its mode.
void createFolders(const std::filesystem::path& trusted, const std::filesystem::path& relative) {
  Descriptor parent{::open(trusted.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (parent.fd < 0) failWith("no se pudo abrir la carpeta", trusted);
  std::filesystem::path current = trusted;
  for (const auto& part : relative) {
    current /= part;
    // An existing entry of any kind passes here; the open below is what refuses one that is not a
    // folder.
    if (::mkdirat(parent.fd, part.c_str(), 0700) != 0 && errno != EEXIST)
      failWith("no se pudo crear la carpeta", current);
    // Each folder is opened from its parent without following a link, so the
    // mode below is set on the folder itself and never on a link's target.
    Descriptor folder{::openat(parent.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (folder.fd < 0) {
      if (errno == ELOOP) throw std::runtime_error("la carpeta es un enlace simbólico: " + current.string());
      if (errno == ENOTDIR) throw std::runtime_error("no es una carpeta: " + current.string());
      failWith("no se pudo abrir la carpeta", current);
    }
    // Older releases left the folders 0755, open for every user to read.
    struct stat info {};
    if (::fstat(folder.fd, &info) != 0) failWith("no se pudo ver la carpeta", current);
    // The mask includes the setuid, setgid and sticky bits, so 02700 is also reset to 0700.
    if ((info.st_mode & 07777) != 0700 && ::fchmod(folder.fd, 0700) != 0)
      failWith("no se pudo hacer privada la carpeta", current);
    // The folder just opened becomes the parent of the next part, and the old parent's descriptor
    // is closed as `folder` leaves scope.
    std::swap(parent.fd, folder.fd);
  }
}

std::optional<std::string> read(const std::filesystem::path& file) {
  Descriptor fd{::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (fd.fd < 0) {
    // A missing parent folder gives the same error, so it also counts as no file. An existing
    // empty file gives an empty string instead.
    if (errno == ENOENT) return std::nullopt;
    failWith("no se pudo abrir", file);
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      failWith("no se pudo leer", file);
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

void append(const std::filesystem::path& file, std::string_view text) {
  // With O_APPEND each write lands at the current end, even if another program has added to the
  // file meanwhile. The mode applies only when the file is created.
  Descriptor fd{::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (fd.fd < 0) failWith("no se pudo abrir", file);
  writeAll(fd.fd, text, file);
}

void replace(const std::filesystem::path& file, std::string_view text) {
  // The temporary file sits beside the target, which keeps the rename within one folder; `mkstemp`
  // fills in the X's in place.
  std::string temporary = file.string() + ".XXXXXX";
  Descriptor fd{::mkstemp(temporary.data())};
  if (fd.fd < 0) failWith("no se pudo crear", file);
  try {
    // The flush inside `writeAll` comes before the rename, so the new name is not given to text
    // still waiting to reach the disk.
    writeAll(fd.fd, text, file);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // rename replaces a symbolic link at `file` itself, never its target.
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    failWith("no se pudo reemplazar", file);
  }
}

std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder, std::string_view suffix) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The link test is needed because `is_regular_file` follows links and would accept one that
    // points to a regular file.
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    // The size test keeps the subtraction from wrapping round on names shorter than the suffix.
    // For "a.json" and ".json" the comparison starts at 1.
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      files.push_back(entry.path());
  }
  return files;
}

}  // namespace zavilo::private_files
