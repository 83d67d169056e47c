#pragma once
// The files the fake server hands out under "/media/...": uploads, seeded
// media (made on the spot: small pictures for image names, filler bytes for
// the rest) and files a test puts in place, each only to a live token, as
// the real server does. A test can make the next answers of a path end
// short, stall after some bytes, or come without a declared length.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/gobject_ptr.h"

typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GIOStream GIOStream;

namespace zavilo::fake {

class FakeWorkspace;

// How the body of a media answer goes wrong.
struct MediaFault {
  std::optional<std::size_t> cutAfter;    // declare the whole length, send this many bytes, close
  std::optional<std::size_t> stallAfter;  // declare the whole length, send this many bytes, then nothing
  bool withoutLength = false;             // send everything without Content-Length, then close
  std::optional<int> status;              // answer this status (and a short text) instead
  std::optional<std::string> redirectTo;  // answer 302 to this absolute URL instead
};

class FakeMediaFiles {
 public:
  explicit FakeMediaFiles(FakeWorkspace& workspace);
  ~FakeMediaFiles();
  FakeMediaFiles(const FakeMediaFiles&) = delete;
  FakeMediaFiles& operator=(const FakeMediaFiles&) = delete;

  // Serves `path` (decoded, "/media/...") with these bytes from now on.
  void put(const std::string& path, std::string bytes, std::string contentType = "application/octet-stream");
  // The bytes the server would answer for `path`, or none.
  std::optional<std::string> bytesOf(const std::string& path) const;
  // Applies `fault` to every later request of `path` until cleared.
  void fault(const std::string& path, MediaFault fault);
  void clearFaults() { faults_.clear(); }
  // How many requests of `path` arrived (refused ones included).
  int hits(const std::string& path) const;
  // The bearer token the last request of `path` carried, or none.
  std::optional<std::string> lastBearer(const std::string& path) const;

  // Answers one request; `bearer` is the token of its Authorization header.
  void serve(SoupServerMessage* message, const std::string& path, const std::optional<std::string>& bearer);

 private:
  struct File {
    std::string bytes;
    std::string contentType;
  };
  std::optional<File> find(const std::string& path) const;
  void sendRaw(SoupServerMessage* message, const File& file, const MediaFault& fault);

  FakeWorkspace& workspace_;
  std::map<std::string, File> files_;
  std::map<std::string, MediaFault> faults_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::optional<std::string>> bearers_;
  std::vector<GObjectPtr<GIOStream>> held_;  // stalled connections, closed with the server
};

}  // namespace zavilo::fake
