// The foundation's run-once initialiser, called by the start-up and by test
// fixtures before anything else of the foundation is used.
#pragma once

void InitFoundationModule();
