// Pose presets: the named skeletons every new pose is copied from, one ".pos"
// file each in the user's poses folder, loaded at start-up into PosePresets
// (sorted by list order). SavePosePreset and Rename go through the folder
// atomically; a file that is no good preset is skipped with a run-log line.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class TPose;
class TStream;

inline constexpr int32_t PosePresetFormat = 1001;
inline constexpr const char* PosePresetExtension = ".pos";

extern std::list<std::shared_ptr<TPose>> PosePresets;
extern std::shared_ptr<TPose> CurrentPosePreset;

// Run once by the vector module: the preset list and PoseColor.
void InitPoses();
// Writes GameCustom->pathPoses + name + ".pos"; 1, or -1 when it could not
// be written (the old file stays).
int32_t SavePosePreset(TPose& pose);
// Writes a preset to a stream (the file's whole content); false on a failed
// write.
bool WritePosePreset(TPose& pose, TStream& stream);
// A preset read from a stream; null (with the reason in why) for a wrong
// format number, a file cut short, no joints, two roots, a parent that is not
// an earlier joint, or more joints than the file holds.
std::shared_ptr<TPose> ReadPosePreset(TStream& stream, const std::string& name,
                                      std::string* why = nullptr);
// The preset of a regular file, named after the file; null when it is none.
std::shared_ptr<TPose> LoadPosePreset(const std::string& path);
// Fills PosePresets afresh from the poses folder, sorts and renumbers it (resaving
// what changed) and makes the first one current. Returns how many loaded.
int32_t LoadPosePresets();
int32_t SavePosePresetsAll();
// Renames the preset's file; the preset takes the name only when that
// worked (never over another file). 1 or -1.
int32_t RenamePosePreset(TPose& pose, const std::string& newName);
