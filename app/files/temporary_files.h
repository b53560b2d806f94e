// The program's temporary data files (undo pixel data, the element
// clipboard) in the working temporary folder: removed at start-up, where an
// earlier run may have left them, and at quit.
#pragma once

// Deletes every file of the temporary folder that is one of ours: extension
// "qlw" (exactly), opening with the signature "qlwp" and the version int32.
// Files of other programs or versions that share the extension stay.
void DeleteTemporaryFiles();
