// TFileManager: the native board file and image import. Each entry returns
// 1 on success and -1 on failure, having shown the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TFileManager {
 public:
  virtual ~TFileManager() = default;
  virtual int32_t SaveFile(const std::string& path);
  virtual int32_t LoadFile(const std::string& path);
  virtual int32_t ImportImage(const std::string& path);
};

extern std::shared_ptr<TFileManager> FileManager;

// The extensions of board files and board templates.
inline constexpr const char* NativeFileExtension = "qlr";
inline constexpr const char* TemplateFileExtension = "qlt";
