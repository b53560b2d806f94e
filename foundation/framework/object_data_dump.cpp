/*
 * Writes loaded object data out as a readable text file. WriteObjectDataDump opens the stream,
 * writes a heading and hands the list to one of two layouts: DumpDataBlock, which recurses into
 * nested blocks, or DumpKeywordFormat, which walks the list twice. Both layouts use the same
 * section writers, and a TDumpStyle passed down the calls carries what differs between them. The
 * entries are only read, and their kind is found by dynamic_cast, so a layout passes over entries
 * of a kind it does not ask for.
 */
#include "foundation/framework/object_data_dump.h"

#include "foundation/framework/sprite_sheet.h"
#include "foundation/text_format.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/system.h"

namespace {

const std::string kDashLine(58, '-');

// How one dump lays out its lines: the indent of titles and entries, and
// what leads a frame line (a tab in the keyword format, four blanks in the
// bracket format).
struct TDumpStyle {
  std::string indent;
  std::string frameLead;
};

void DumpParameters(TStream& file, const TParameterArray& parameters, const std::string& title,
                    const TDumpStyle& style) {
  // An empty list leaves no trace, not even its title, so a missing section in the dump means
  // there was nothing in it.
  if (parameters.empty()) return;
  file.WriteLine("");
  file.WriteLine(style.indent + title);
  for (const auto& p : parameters) {
    if (p) file.WriteLine(style.indent + p->name + ":" + p->value);
  }
}

void DumpAnimations(TStream& file, const TAniPhaseArray& phases, const std::string& title,
                    const TDumpStyle& style) {
  if (phases.empty()) return;
  file.WriteLine("");
  file.WriteLine(style.indent + title);
  for (size_t i = 0; i < phases.size(); ++i) {
    const TAniPhaseRef& phase = phases[i];
    if (!phase) continue;
    // The number is the position in the array, and null slots are counted though not printed: with
    // slot 1 null the dump shows 0 and 2, which still match the indexes in the data.
    file.WriteLine(ComposeText(style.indent, i, "-", phase->name, "  nFrames:", phase->nFrames,
                               "  LOOP:", phase->loop, " static:", phase->isStatic,
                               " mirror:", phase->mirror, " composed:", phase->composed,
                               " blendMode:", phase->blendMode, " backFrame:", phase->backFrame));
    for (const TAniFrame& f : phase->sequence) {
      file.WriteLine(ComposeText(style.indent, style.frameLead, f.frame, " (", f.length, ")", "  [",
                                 f.transLength, "]"));
    }
  }
}

void DumpSpriteSheet(TStream& file, const std::shared_ptr<TSpriteList>& sprites,
                     const std::string& title, const TDumpStyle& style) {
  // Only a null list is passed over; an empty one still gets both titles.
  if (!sprites) return;
  file.WriteLine("");
  file.WriteLine(style.indent + title);
  for (const auto& sprite : *sprites) {
    if (!sprite) continue;
    // At least one round is made, because a sprite with no frames vector still has frame 0, which
    // Frame(0) answers with the entry itself.
    for (size_t k = 0; k < std::max<size_t>(sprite->frames.size(), 1); ++k) {
      const TSpriteFrameFromSheet* f = sprite->Frame(k);
      // Gaps in the numbering give null: with frames 0 and 2 present, the line for k = 1 is left
      // out.
      if (!f) continue;
      file.WriteLine(ComposeText(style.indent, sprite->id, "/", k, "  x:", f->x, "  y:", f->y,
                                 "  w:", f->w, "  h:", f->h));
    }
  }
  file.WriteLine("");
  file.WriteLine(style.indent + "SHEET SPRITE PARAMETERS:");
  // A second pass, so that all frame boxes stand together before the parameters. Sprites that were
  // given no parameter block have no OD and are skipped.
  for (const auto& sprite : *sprites) {
    if (!sprite || !sprite->OD) continue;
    file.WriteLine(kDashLine);
    file.WriteLine(ComposeText(style.indent, "ID:", sprite->id));
    DumpParameters(file, sprite->OD->SGP, "STATIC GAME PARAMETERS", style);
    DumpParameters(file, sprite->OD->DGP, "DYNAMIC GAME PARAMETERS", style);
    DumpAnimations(file, sprite->OD->ANI, "ANIMATIONS", style);
  }
}

// A template because it serves plain objects, composites and the components of composites alike; a
// type needs only the members BP, SGP, DGP and ANI.
template <class Object>
void DumpFourSections(TStream& file, const Object& object, const TDumpStyle& style) {
  DumpParameters(file, object.BP, "BASE PARAMETERS", style);
  DumpParameters(file, object.SGP, "STATIC GAME PARAMETERS", style);
  DumpParameters(file, object.DGP, "DYNAMIC GAME PARAMETERS", style);
  DumpAnimations(file, object.ANI, "ANIMATIONS", style);
}

void DumpDataBlock(TStream& file, const TObjectData& object, int32_t depth) {
  // Five blanks for each level of nesting: a block at depth 2 is indented by 10. The dash lines
  // stay at the left edge at every depth.
  const TDumpStyle style{std::string(5 * static_cast<size_t>(depth), ' '), "    "};
  file.WriteLine(kDashLine);
  DumpFourSections(file, object, style);
  DumpSpriteSheet(file, object.SpriteFramesFromSheet, "SPRITES_FROM_SHEET", style);
  if (!object.Data) return;
  for (const auto& nested : *object.Data) {
    // Depth first, so a nested block is written in full before its next sibling. The recursion
    // ends at blocks without Data, which requires the nesting to be a tree.
    if (nested) DumpDataBlock(file, *nested, depth + 1);
  }
}

void DumpKeywordFormat(TStream& file, const TDataList& list) {
  const TDumpStyle style{"", "\t"};
  for (const auto& entry : list) {
    const auto* object = dynamic_cast<const TObjectData*>(entry.get());
    if (!object) continue;
    file.WriteLine(kDashLine);
    DumpFourSections(file, *object, style);
    DumpSpriteSheet(file, object->SpriteFramesFromSheet, "SPRITES_FROM_SHEET", style);
  }
  // This heading is written even when the list holds no composites.
  for (const char* line : {"", kDashLine.c_str(), kDashLine.c_str(), "COMPOSED OBJECTS",
                           kDashLine.c_str(), kDashLine.c_str(), ""}) {
    file.WriteLine(line);
  }
  for (const auto& entry : list) {
    const auto* composed = dynamic_cast<const TComposedData*>(entry.get());
    if (!composed) continue;
    DumpFourSections(file, *composed, style);
    file.WriteLine(kDashLine);
    // Each component opens with one dash line of its own; the pair after the loop closes the whole
    // composite.
    for (const auto& component : composed->od) {
      if (!component) continue;
      file.WriteLine(kDashLine);
      DumpFourSections(file, *component, style);
    }
    file.WriteLine(kDashLine);
    file.WriteLine(kDashLine);
  }
}

}  // namespace

void WriteObjectDataDump(const std::string& path, const TDataList& list, bool bracketFormat) {
  // Only the file name is kept, so sources of the same name in different folders share one dump
  // name.
  const TStreamRef file = OpenWriteStream(DebugFilesFolder + "debug_" + StripFolder(path));
  // Raised before the first write, since everything below dereferences the stream.
  if (!file) RuntimeError("Debug file not created!");
  file->WriteLine("Debug file  - created in: " + CurrentDateText() + " at: " + CurrentTimeText());
  file->WriteLine(kDashLine);
  file->WriteLine("Objects read from: " + path);
  if (bracketFormat) {
    for (const auto& entry : list) {
      if (const auto* object = dynamic_cast<const TObjectData*>(entry.get())) {
        DumpDataBlock(*file, *object, 0);
      }
    }
  } else {
    DumpKeywordFormat(*file, list);
  }
  file->Close();
}
