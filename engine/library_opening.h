#pragma once
// A shared library opened by file name for the rest of the process.

#include <filesystem>
#include <mutex>
#include <string>

namespace zavilo::engine {

// One library to open, with the function it must define and, optionally, one
// it may define. Whichever thread asks first opens it; a thread that asks
// while the opening is under way waits for it, and every later ask takes the
// same result. The library is opened with local binding, so nothing it
// defines is found by a library opened after it, and stays open once its
// function is found (code of it outlives whoever asked). GModule keeps its
// error per thread: it is read on the thread that opened, and the result
// carries it as text to be reported by whoever reads it.
class LibraryOpening {
 public:
  // What the opening found: the functions, or why the library is of no use.
  struct Result {
    void* function = nullptr;          // null when the library is of no use
    void* optionalFunction = nullptr;  // null when not asked for or not there
    std::string error;                 // empty exactly when `function` was found
  };

  // `whatItIs` names the library in the error ("la aplicación", "el plugin
  // emoji_picker").
  LibraryOpening(std::filesystem::path file, std::string whatItIs, std::string function,
                 std::string optionalFunction = {});
  LibraryOpening(const LibraryOpening&) = delete;
  LibraryOpening& operator=(const LibraryOpening&) = delete;

  const std::filesystem::path& file() const { return file_; }

  // Opens the library on this thread unless another has, or waits for the
  // opening under way; the result lives as long as this object.
  const Result& open();

 private:
  Result openHere() const;

  const std::filesystem::path file_;
  const std::string whatItIs_;
  const std::string function_;
  const std::string optionalFunction_;
  std::once_flag once_;
  Result result_;
};

}  // namespace zavilo::engine
