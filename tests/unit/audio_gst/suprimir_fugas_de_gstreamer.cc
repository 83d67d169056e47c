// Memory that GLib and GStreamer keep on purpose, for this program only (the
// one that loads GStreamer's plugins). Leak checks of every other program,
// and of the project's own code here, stay as strict as ever.
//
// - GLib's quark table: its first block is made by libglib's load-time
//   constructor, and when GStreamer's many names outgrow it the old block is
//   dropped, never freed, so lookups can stay lock-free.
// - playbin drops a small block of a source's property data when it is torn
//   down.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dl_init\n"
         "leak:libgstplayback.so\n";
}

// GLib is built without frame pointers: only the slow unwinder sees past
// g_malloc to the frames the suppressions above name.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
