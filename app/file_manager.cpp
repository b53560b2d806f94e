/*
 * Gives the base versions of save, load and import, which fail with -1.
 */
#include "app/file_manager.h"

std::shared_ptr<TFileManager> FileManager;

int32_t TFileManager::SaveFile(const std::string&) {
  return -1;
}

int32_t TFileManager::LoadFile(const std::string&) {
  return -1;
}

int32_t TFileManager::ImportImage(const std::string&) {
  return -1;
}
