// Quillora: start-up.
#include "app/start_program.h"
#include "platform/runtime_error.h"

int main() {
  try {
    return StartProgram();
  } catch (const TRuntimeError&) {
    // Raised before the application exists (a user folder that cannot be
    // made), after its message was shown.
    return 1;
  }
}
