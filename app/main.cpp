// Quillora: start-up.
#include "app/start_program.h"
#include "platform/runtime_error.h"

int main() {
  try {
    StartProgram();
  } catch (const TRuntimeError&) {
    // Raised before the main loop exists, after its message was shown: a
    // failure must not end with the code of success.
    return 1;
  }
  return 0;
}
