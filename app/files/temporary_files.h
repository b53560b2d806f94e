// The program's temporary data files (undo pixel data, the element
// clipboard) in the working temporary folder: removed at start-up, where an
// earlier run may have left them, and at quit.
#pragma once

// Deletes every file directly in the temporary folder that is one of ours:
// named "<number>.qlw" or "cp.qlw" (exactly), opening with the signature
// "qlwp" and the version int32.
// Files of other programs or versions that share the extension stay.
void DeleteTemporaryFiles();
