/*
 * The constructor does all the work here: it opens a loopback listener, then a second socket whose
 * connection takes up the accept queue, and the destructor closes both.
 */
#include "fake_server/silent_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zavilo::fake {

SilentAddress::SilentAddress() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0 from the zeroed struct, so bind picks a free one; getsockname writes it back
  // into address, which the filler then connects to.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no se pudo preparar la dirección muda");
  port_ = ntohs(address.sin_port);
  // A backlog of 0 still queues one connection; this one takes that place.
  filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The non-blocking connect can return before the handshake ends, so this waits up to two seconds
  // for an outcome.
  pollfd wait{filler_, POLLOUT, 0};
  if (::poll(&wait, 1, 2000) != 1) throw std::runtime_error("no se pudo llenar la cola de la dirección muda");
}

SilentAddress::~SilentAddress() {
  if (filler_ >= 0) ::close(filler_);
  if (listener_ >= 0) ::close(listener_);
}

std::string SilentAddress::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace zavilo::fake
