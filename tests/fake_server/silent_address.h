#pragma once
// An address on 127.0.0.1 that never answers a connection attempt: a socket
// that listens with a full backlog and never accepts, so the kernel drops new
// connection requests and the client's connect hangs until its own limit.
// For testing connect time-outs without leaving the machine.

#include <string>

namespace zavilo::fake {

class SilentAddress {
 public:
  SilentAddress();
  ~SilentAddress();
  SilentAddress(const SilentAddress&) = delete;
  SilentAddress& operator=(const SilentAddress&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;

 private:
  int listener_ = -1;
  int filler_ = -1;  // the one connection that fills the backlog
  int port_ = 0;
};

}  // namespace zavilo::fake
