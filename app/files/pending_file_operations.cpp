/*
 * Defines the shared requests, empty and zero at start so no operation is pending.
 */
#include "app/files/pending_file_operations.h"

std::string SavePath;
std::string LoadPath;
std::string ImportPath;
std::string DroppedImagePath;
int32_t CloseAfterSave = 0, OpenAfterSave = 0, ImportAfterSave = 0, NewBoardAfterSave = 0,
        QuitAfterSave = 0;
int32_t QuitRequested = 0;
