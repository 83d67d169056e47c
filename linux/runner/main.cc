/*
 * Creates the application, runs it and returns its exit status.
 */
#include "my_application.h"

int main(int argc, char** argv) {
  Glib::RefPtr<zavilo::runner::MyApplication> application = zavilo::runner::MyApplication::create();
  return application->run(argc, argv);
}
