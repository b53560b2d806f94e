// Writes the program's default content into a "stored" folder: the brush-image
// set "common_QRK" with the hard round brush "_bran_round hardness 100", and
// the pose preset "figure.pos", a standing figure. Run by make_content.sh.
#include <cstdio>
#include <string>
#include <vector>

#include "app/default_round_brushes.h"
#include "brushes/brush_data.h"
#include "foundation/foundation_module.h"
#include "foundation/paths.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace {

// One joint of a pose preset: offset from its parent (the root: its place),
// circle diameter, and the ids of the pose file.
struct TJointRecord {
  float xR, yR, r;
  int32_t id, parentID, opposingID, connectedID;
};

// A figure standing upright, the pelvis at the root; the left and right
// limbs are opposing pairs, so dragging one mirrors the other.
const std::vector<TJointRecord> StandingFigure = {
    {0, 0, 18, 0, -1, -1, -1},     // pelvis
    {0, -60, 16, 1, 0, -1, -1},    // chest
    {0, -30, 10, 2, 1, -1, -1},    // neck
    {0, -32, 34, 3, 2, -1, -1},    // head
    {-28, -22, 12, 4, 1, 5, -1},   // left shoulder
    {28, -22, 12, 5, 1, 4, -1},    // right shoulder
    {-8, 48, 10, 6, 4, 7, -1},     // left elbow
    {8, 48, 10, 7, 5, 6, -1},      // right elbow
    {-4, 44, 10, 8, 6, 9, -1},     // left hand
    {4, 44, 10, 9, 7, 8, -1},      // right hand
    {-16, 10, 14, 10, 0, 11, -1},  // left hip
    {16, 10, 14, 11, 0, 10, -1},   // right hip
    {-3, 60, 12, 12, 10, 13, -1},  // left knee
    {3, 60, 12, 13, 11, 12, -1},   // right knee
    {-2, 60, 10, 14, 12, 15, -1},  // left foot
    {2, 60, 10, 15, 13, 14, -1},   // right foot
};

bool WritePose(const std::string& path, const std::vector<TJointRecord>& joints) {
  return SaveFileAtomically(path, [&](TStream& s) {
    s.WriteInt(1001);  // the pose file format
    s.WriteInt(0);     // list order
    s.WriteLine("");   // no picture
    s.WriteInt(400);   // place in the pose constructor
    s.WriteInt(300);
    s.WriteInt(static_cast<int32_t>(joints.size()));
    for (const TJointRecord& j : joints) {
      s.WriteFloat(j.xR);
      s.WriteFloat(j.yR);
      s.WriteFloat(j.r);
      for (int32_t id : {j.id, j.parentID, j.opposingID, j.connectedID}) s.WriteInt(id);
    }
    return !s.Failed();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_content <stored folder>\n");
    return 2;
  }
  InitFoundationModule();
  const std::string stored = EnsureTrailingSlash(argv[1]);
  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->pathBrushImages = stored + "brush_images/";
  for (const std::string& folder : {stored, GameCustom->pathBrushImages,
                                    GameCustom->pathBrushImages + "common_QRK/", stored + "poses/"})
    CreateFolder(folder);

  const auto brush = MakeRoundBrushData("_bran_round hardness 100");
  if (SaveBrushDataImages(brush, "common_QRK") != 0) {
    std::fprintf(stderr, "make_content: brush images not written\n");
    return 1;
  }
  if (!WritePose(stored + "poses/figure.pos", StandingFigure)) {
    std::fprintf(stderr, "make_content: pose not written\n");
    return 1;
  }
  return 0;
}
