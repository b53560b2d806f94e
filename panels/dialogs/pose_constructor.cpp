/*
 * Edits one pose at a time on the dialog's canvas and adds it to the presets on Ok. NewPose or
 * CopyPose supplies the working Pose, ManageEvent handles the buttons, and Logic turns pointer
 * input into selecting, dragging and resizing through the state field. A mode button is first
 * armed in Bactive and takes effect when a second joint is clicked while another is selected.
 * SelectedJoint is a plain pointer into Pose, so code that replaces the pose or removes the joint
 * must also reset it. Joints carry both a canvas position and an offset from their parent, and
 * JointSetDefaultValues derives the second from the first.
 */
#include "panels/dialogs/pose_constructor.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "document/view_state.h"
#include "foundation/entry_name.h"
#include "foundation/input_state.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "vector/poses/pose_presets.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TGGPoseConstructor> GGPoseConstructor;

namespace {

constexpr int32_t kCanvasWidth = 800, kCanvasHeight = 780;
constexpr int32_t kNewJointRadius = 30;
constexpr int32_t kSpaceKey = 32, kSKey = 83;
// The radius changes in steps of this many pixels of sideways movement.
constexpr int32_t kRadiusStep = 5;

// Cuts toward zero, so 3.9 gives 3 and -3.9 gives -3.
int32_t Whole(double v) {
  return static_cast<int32_t>(v);
}

// A one-sided link would dangle once its target is deleted, so a joint
// that takes a new partner first lets go of the old one on both sides.
void DropOpposing(TJoint* joint) {
  TJoint* other = joint->OpposingJoint;
  if (!other) return;
  // The partner is cleared only if it still points back here; it may be linked to another joint by
  // now, and that link must survive.
  if (other->OpposingJoint == joint) other->OpposingJoint = nullptr;
  joint->OpposingJoint = nullptr;
}

void DropConnected(TJoint* joint) {
  TJoint* other = joint->ConnectedJoint;
  if (!other) return;
  if (other->ConnectedJoint == joint) other->ConnectedJoint = nullptr;
  joint->ConnectedJoint = nullptr;
}

bool PresetNamed(const std::string& name) {
  return std::any_of(PosePresets.begin(), PosePresets.end(),
                     [&](const TPoseRef& preset) { return preset && preset->name == name; });
}

bool PresetFileTaken(const std::string& name) {
  const std::string folder = GameCustom ? GameCustom->pathPoses : std::string();
  // Any nonzero FileType result counts as taken, whatever kind of entry has the name.
  return FileType(folder + EntryFileName(name) + PosePresetExtension) != 0;
}

// A picture from a file, or null when it is no readable picture.
TImageRef LoadPicture(const std::string& path) {
  if (path.empty() || !IsRegularFile(path)) return nullptr;
  TPixmapRef pixmap = LoadPixmap(path);
  return pixmap ? TImage::Create(pixmap) : nullptr;
}

}  // namespace

std::string FreePosePresetName(const std::string& name) {
  // Checks the list and the folder again after each suffix: if "Walk" and "Walk copy" are both
  // taken, the result is "Walk copy copy".
  std::string free = name;
  while (PresetNamed(free) || PresetFileTaken(free)) free += " copy";
  return free;
}

std::shared_ptr<TGGPoseConstructor> TGGPoseConstructor::Make(int32_t x, int32_t y, int32_t width,
                                                             int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGPoseConstructor>(x, y, width, height, parent);
  TGadget* panel = dialog->Group.get();
  const TObjectRef self = dialog;
  // Makes the dialog the gadget's extra object and returns the gadget, so creation and assignment
  // fit in one expression.
  auto own = [&](TGadgetRef gadget) {
    gadget->extra = self;
    return gadget;
  };
  CreateLabel("name:", 135, 10, 50, 20, panel, LABEL_RIGHT);
  dialog->TFname = own(CreateTextField(190, 10, 200, 22, panel));
  dialog->PECanvas = own(CreateCanvas(135, 40, kCanvasWidth, kCanvasHeight, panel));

  const int32_t left = 6, columnWidth = 120, rowHeight = 22;
  auto button = [&](const char* text, int32_t y, int32_t style = BUTTON_PUSH) {
    return own(CreateButton(text, left, y, columnWidth, rowHeight, panel, style));
  };
  // A checkbox drawn as a push button can stay down, which shows that its mode is armed.
  const int32_t toggle = BUTTON_CHECKBOX | BUTTON_PUSHLIKE;
  dialog->Bnew = button("New", 10);
  dialog->Bcopy = button("Copy", 32);
  dialog->CBposes = own(CreateComboBox(left, 59, columnWidth, rowHeight, panel));
  CreateLabel("", left, 111, columnWidth, 5, panel, LABEL_SEPARATOR);
  CreateLabel("Edit Pose", left, 121, columnWidth, 20, panel);
  // The nine buttons start at 146 and step by 22, so the last one ends at 344, above the separator
  // at 374. Adding buttons here means checking that gap.
  int32_t row = 146;
  auto next = [&](const char* text, int32_t style = BUTTON_PUSH) {
    TGadgetRef made = button(text, row, style);
    row += rowHeight;
    return made;
  };
  dialog->BAddChildJoint = next("Add Child Joint");
  dialog->BDeleteJoint = next("Delete Joint");
  dialog->BaddYmirror = next("Add Y Mirror", toggle);
  dialog->BallignY = next("Allign Y", toggle);
  dialog->BallignX = next("Allign X", toggle);
  dialog->BsetOpposing = next("Set Opposing", toggle);
  dialog->BclearOpposing = next("ClearOpposing");
  dialog->BsetConnected = next("Set Connected", toggle);
  dialog->BclearConnected = next("Clear Connected");
  CreateLabel("", left, 374, columnWidth, 5, panel, LABEL_SEPARATOR);
  CreateLabel("Background Image", left, 384, columnWidth, 20, panel);
  dialog->BloadBG = button("Load", 409);
  dialog->BshowBG = own(CreateButton("Show", 26, 441, 100, rowHeight, panel, BUTTON_CHECKBOX));
  dialog->BshowBG->SetState(dialog->showBackground);

  const int32_t bottom = panel->ClientHeight();
  dialog->Bok = own(CreateButton("Ok", 16, bottom - 70, 100, rowHeight, panel, BUTTON_OK));
  dialog->Bcancel =
      own(CreateButton("Cancel", 16, bottom - 43, 100, rowHeight, panel, BUTTON_CANCEL));
  for (const TGadgetRef& attached : {dialog->Bok, dialog->Bcancel})
    attached->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_FREE, EDGE_ALIGNED);
  // There is no pose yet, so this starts the editing controls disabled.
  dialog->SetButtons();
  return dialog;
}

// BAddChildJoint must stay first: SetButtons treats index 0 apart from the rest.
std::vector<TGadgetRef> TGGPoseConstructor::JointButtons() const {
  return {BAddChildJoint, BDeleteJoint,   BaddYmirror,   BallignY,       BallignX,
          BsetOpposing,   BclearOpposing, BsetConnected, BclearConnected};
}

int32_t TGGPoseConstructor::Init() {
  CBposes->ClearItems();
  // A snapshot in combo order. CopyPose looks presets up by combo index, and Ok pushes new ones to
  // the front of PosePresets, which would shift the indices of the live list.
  listed_.assign(PosePresets.begin(), PosePresets.end());
  for (const TPoseRef& preset : listed_) CBposes->AddItem(preset->name);
  if (!listed_.empty()) CBposes->SelectItem(0);
  TFname->SetText("");
  Pose = nullptr;
  SelectedJoint = nullptr;
  state = NORMAL;
  SetButtons();
  return 0;
}

// Works in three levels: no pose disables all editing controls, a pose without a selected joint
// enables the name and background controls, and a selected joint enables joint editing. The first
// two also disarm the mode, which needs a selected joint to act on.
int32_t TGGPoseConstructor::SetButtons() {
  const std::vector<TGadgetRef> joints = JointButtons();
  if (!Pose) {
    for (const TGadgetRef& gadget : {TFname, BloadBG, BshowBG}) gadget->Disable();
    Disarm();
    for (const TGadgetRef& gadget : joints) gadget->Disable();
    return 0;
  }
  for (const TGadgetRef& gadget : {TFname, BloadBG, BshowBG}) gadget->Enable();
  if (!SelectedJoint) {
    Disarm();
    for (const TGadgetRef& gadget : joints) gadget->Disable();
    return 0;
  }
  BAddChildJoint->Enable();
  // With one joint only a child can be added; the other actions need a second joint, and the
  // centre joint can't be deleted.
  const bool several = Pose->Joints.size() > 1;
  for (size_t i = 1; i < joints.size(); ++i) several ? joints[i]->Enable() : joints[i]->Disable();
  return 0;
}

void TGGPoseConstructor::Disarm() {
  if (Bactive) Bactive->SetState(0);
  Bactive = nullptr;
}

void TGGPoseConstructor::Arm(const TGadgetRef& button) {
  // Read before Disarm, which clears Bactive. Pressing the armed button again therefore switches
  // its mode off, and pressing another one moves the armed state to it.
  const bool wasArmed = Bactive == button;
  Disarm();
  if (wasArmed) {
    button->SetState(0);
    return;
  }
  Bactive = button;
  button->SetState(1);
}

int32_t TGGPoseConstructor::ManageEvent(const TEventRef& event) {
  if (!event || !event->source) return 0;
  const TObjectRef& source = event->source;
  if (source == TFname) {
    if (Pose) Pose->name = TFname->Text();
  } else if (source == Bnew) {
    NewPose();
  } else if (source == Bcopy) {
    CopyPose();
  } else if (source == BAddChildJoint) {
    AddChildJoint();
  } else if (source == BDeleteJoint) {
    DeleteJoint();
  } else if (source == BaddYmirror || source == BallignY || source == BallignX ||
             source == BsetOpposing || source == BsetConnected) {
    Arm(std::static_pointer_cast<TGadget>(source));
  } else if (source == BclearOpposing) {
    if (SelectedJoint) DropOpposing(SelectedJoint);
  } else if (source == BclearConnected) {
    if (SelectedJoint) DropConnected(SelectedJoint);
  } else if (source == BloadBG) {
    LoadBackground();
  } else if (source == BshowBG) {
    showBackground = BshowBG->State() == 1 ? 1 : 0;
  } else if (source == Bok) {
    Ok();
  } else if (source == Bcancel) {
    Cancel();
  }
  // Done after every handled event, since most of them change what the canvas shows.
  if (PECanvas) PECanvas->Redraw();
  return 0;
}

void TGGPoseConstructor::MoveToCanvasCentre() {
  Pose->xEditor = kCanvasWidth / 2;
  Pose->yEditor = kCanvasHeight / 2;
  // The shift is the canvas middle less the centre joint's place: a centre at (0, 0) moves by
  // (400, 390), and the whole pose goes with it.
  if (TJoint* centre = Pose->CenterJoint)
    Pose->Transform(0, 0, Pose->xEditor - centre->x, Pose->yEditor - centre->y, 0, 0, 0);
}

void TGGPoseConstructor::NewPose() {
  Pose = std::make_shared<TPose>();
  Pose->Make();
  // The centre joint has to exist before MoveToCanvasCentre, which takes the shift from it.
  Pose->CenterJoint = Pose->AddJoint(0, 0, kNewJointRadius, 0);
  SelectedJoint = Pose->CenterJoint;
  Pose->name = "PoseName";
  TFname->SetText(Pose->name);
  MoveToCanvasCentre();
  state = NORMAL;
  SetButtons();
}

void TGGPoseConstructor::CopyPose() {
  const int32_t chosen = CBposes->SelectedItem();
  // Covers an empty list and a combo with nothing selected.
  if (chosen < 0 || chosen >= static_cast<int32_t>(listed_.size())) return;
  // Editing works on a copy, so the listed preset stays unchanged even if the dialog is cancelled.
  Pose = listed_[static_cast<size_t>(chosen)]->Copy(nullptr, nullptr);
  SelectedJoint = nullptr;
  // Ok takes the name from this field, so the suffix reaches the saved pose from here.
  TFname->SetText(Pose->name + " copy");
  MoveToCanvasCentre();
  // Loads the file only when the copy brought no picture. A failed load leaves null, and Draw then
  // skips the background.
  if (!Pose->Image) Pose->Image = LoadPicture(Pose->pathImage);
  BshowBG->SetState(1);
  showBackground = 1;
  state = NORMAL;
  SetButtons();
}

void TGGPoseConstructor::AddChildJoint() {
  if (!Pose || !SelectedJoint) return;
  int32_t dx = 0, dy = -50;
  // A joint with a parent passes on its own offset, so the new bone continues in the same
  // direction and length: an offset of (30, -40) is used again. The centre joint has none, so its
  // child starts at (0, -50).
  if (SelectedJoint->Parent) dx = Whole(SelectedJoint->xR), dy = Whole(SelectedJoint->yR);
  TJoint* joint = Pose->AddJoint(dx, dy, kNewJointRadius, 0);
  joint->SetParentJoint(SelectedJoint, 0);
  // Selecting the new joint lets repeated presses grow a chain.
  SelectedJoint = joint;
  SetButtons();
}

void TGGPoseConstructor::DeleteJoint() {
  // The centre joint stays, because placing the pose on the canvas and saving it are both measured
  // from it.
  if (!Pose || !SelectedJoint || SelectedJoint == Pose->CenterJoint) return;
  // The pose lets go of the joint inside Remove; keep it alive until done.
  TJointRef kept;
  for (const TJointRef& joint : Pose->Joints)
    if (joint.get() == SelectedJoint) kept = joint;
  SelectedJoint->Remove();
  // The joint may be destroyed when this method returns, so the plain pointer must not outlive it.
  SelectedJoint = nullptr;
  SetButtons();
}

void TGGPoseConstructor::LoadBackground() {
  if (!Pose) return;
  const std::string path = RequestFile("Load Background Image", "Image File:jpg,png,tga,bmp", false,
                                       lastAccessedDirectory);
  // An empty path ends the request without a message, unlike a picture that fails to load.
  if (path.empty()) return;
  TImageRef picture = LoadPicture(path);
  if (!picture) {
    Notify("The picture could not be loaded:\n" + path);
    return;
  }
  // Path and picture change together and only after a successful load, so a failure keeps the
  // previous background.
  Pose->pathImage = path;
  Pose->Image = picture;
}

// Without a pose this only closes the dialog. With one, the order matters: offsets and link ids
// are brought up to date while the joints are still at their canvas places, then the pose is moved
// to the origin, listed and saved.
bool TGGPoseConstructor::Ok() {
  if (Pose) {
    const std::string typed = TFname->Text();
    const std::string name = ValidEntryName(typed) ? FreePosePresetName(typed) : std::string();
    // The name is checked again because the added " copy" may have made a valid one invalid; a
    // refused typed name arrives here as the empty string.
    if (!ValidEntryName(name)) {
      Notify("The name is not valid!");
      return false;
    }
    Pose->name = name;
    // Offsets are saved, positions are not: joints whose parent moved alone
    // (a drag, an alignment) take their offsets from where they are now.
    for (const TJointRef& joint : Pose->Joints) JointSetDefaultValues(joint.get());
    // Links cleared in the editor must not come back from a loaded id.
    for (const TJointRef& joint : Pose->Joints)
      joint->parentID = joint->opposingID = joint->connectedID = -1;
    Pose->SetJointIDsFromObjects();
    if (TJoint* centre = Pose->CenterJoint) {
      // Saved poses are centred on the origin: a centre at (400, 390) shifts everything by (-400,
      // -390), and the centre's own offset becomes zero.
      Pose->Transform(0, 0, -centre->x, -centre->y, 0, 0, 0);
      centre->xR = centre->yR = 0;
    }
    int32_t first = 0;
    // The new pose must sort before the others: with orders 0, 1 and -2 the lowest is -2 and it
    // gets -3. As the search starts at 0, a nonempty list gives at most -1.
    for (const TPoseRef& preset : PosePresets) first = std::min(first, preset->listOrder);
    Pose->listOrder = PosePresets.empty() ? 0 : first - 1;
    PosePresets.push_front(Pose);
    // A failed save is reported, but the pose stays in the list.
    if (SavePosePreset(*Pose) != 1) Notify("The pose preset could not be saved!");
    Pose = nullptr;
    SelectedJoint = nullptr;
  }
  Close();
  return true;
}

int32_t TGGPoseConstructor::Cancel() {
  Close();
  return 0;
}

// Shared end of Ok and Cancel. It drops the working pose, so Ok has to put it into PosePresets
// first.
void TGGPoseConstructor::Close() {
  Pose = nullptr;
  SelectedJoint = nullptr;
  Disarm();
  state = NORMAL;
  WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
}

int32_t TGGPoseConstructor::JointSetDefaultValues(TJoint* joint) {
  if (!joint) return 0;
  // With the parent at (400, 390) and the joint at (430, 350), the offset becomes (30, -40) and
  // the bone length 50. Only this joint is updated; its children keep offsets measured from where
  // it was before.
  if (TJoint* parent = joint->Parent) {
    joint->xR = joint->distParentX = joint->x - parent->x;
    joint->yR = joint->distParentY = joint->y - parent->y;
    joint->distParentMax = std::sqrt(joint->distParentX * joint->distParentX +
                                     joint->distParentY * joint->distParentY);
  }
  if (Pose && joint == Pose->CenterJoint) {
    // The editor position follows the centre joint in whole pixels.
    Pose->xEditor = Whole(joint->x);
    Pose->yEditor = Whole(joint->y);
  }
  return 0;
}

int32_t TGGPoseConstructor::AddMirrorJoints(TJoint* parent, TJoint* source, TJoint* reference) {
  if (!Pose || !parent || !source) return 0;
  // At the top of the subtree the offset is measured from the joint that receives the copy.
  if (!reference) reference = parent;
  // The sideways offset changes sign and the vertical one doesn't: a source at (430, 350) with its
  // reference at (400, 390) gives (-30, -40).
  TJoint* mirrored = Pose->AddJoint(Whole(reference->x - source->x),
                                    Whole(source->y - reference->y), Whole(source->r), 0);
  mirrored->SetParentJoint(parent, 0);
  // Walks a snapshot, so joints hung into the tree during the recursion can't disturb the loop.
  const std::vector<TJoint*> children = source->Children;
  // Deeper joints hang from the new copy but take their offset from their original parent, here
  // source.
  for (TJoint* child : children) AddMirrorJoints(mirrored, child, source);
  return 0;
}

// Applies the armed mode to the joint selected earlier and the one just clicked. Alignment moves
// the selected joint and leaves the clicked one in place. Each mode is used once and then
// disarmed.
void TGGPoseConstructor::ApplyMode(TJoint* joint) {
  TJoint* selected = SelectedJoint;
  if (Bactive == BallignX) {
    selected->x = joint->x;
    JointSetDefaultValues(selected);
  } else if (Bactive == BallignY) {
    selected->y = joint->y;
    JointSetDefaultValues(selected);
  } else if (Bactive == BaddYmirror) {
    // Skipped when HasChild finds the clicked joint under the selected one, as the copy would then
    // grow inside the subtree being copied.
    if (!selected->HasChild(joint)) AddMirrorJoints(joint, selected, nullptr);
  } else if (Bactive == BsetOpposing) {
    // Both joints leave their old partners before the new pair is made: if A was linked to B and
    // is now linked to C, B ends up free.
    DropOpposing(joint);
    DropOpposing(selected);
    joint->OpposingJoint = selected;
    selected->OpposingJoint = joint;
  } else if (Bactive == BsetConnected) {
    DropConnected(joint);
    DropConnected(selected);
    joint->ConnectedJoint = selected;
    selected->ConnectedJoint = joint;
  }
  Disarm();
  // With the mode disarmed, a press still read as held would select and drag the next joint found
  // under the pointer.
  FlushMouse();
}

void TGGPoseConstructor::PickJoint() {
  // Space takes precedence over picking. The start point is noted even before the button goes
  // down; Logic falls back to NORMAL while it is up, and the next step notes a fresh point.
  if (KeyDownBuffered(kSpaceKey) == 1) {
    xMouse = Whole(Mouse.xP);
    yMouse = Whole(Mouse.yP);
    state = MOVE_ALL_JOINTS;
    return;
  }
  // Holding S turns a left press into resizing instead of dragging.
  const bool sHeld = KeyDownBuffered(kSKey) == 1;
  bool over = false;
  // Joints a mirror adds in this step are not tested.
  const size_t count = Pose->Joints.size();
  for (size_t i = 0; i < count && i < Pose->Joints.size(); ++i) {
    TJoint* joint = Pose->Joints[i].get();
    joint->mouseOver = joint->GetMouseOverJoint() == 1 ? 1 : 0;
    if (joint->mouseOver != 1) continue;
    over = true;
    if (Mouse.b1 == 1 && !sHeld) {
      if (Bactive && SelectedJoint && joint != SelectedJoint) {
        ApplyMode(joint);
        continue;
      }
      SelectedJoint = joint;
      // Remembers where the joint was grabbed, so it doesn't jump to the pointer: a pointer at 405
      // on a joint at 400 keeps a shift of 5.
      joint->mouseXshift = Mouse.xP - joint->x;
      joint->mouseYshift = Mouse.yP - joint->y;
      state = MOVE_JOINT;
      SetButtons();
      return;
    }
    // A left press gets here only with S held, because the branch above handles it otherwise.
    if (Mouse.b2 == 1 || Mouse.b1 == 1) {
      SelectedJoint = joint;
      xMouse = Whole(Mouse.xP);
      yMouse = Whole(Mouse.yP);
      state = SCALE_JOINT_MARKER;
      SetButtons();
      return;
    }
  }
  // A click on empty canvas clears the selection, and SetButtons then also disarms the mode.
  if (!over && Mouse.h1 == 1) {
    SelectedJoint = nullptr;
    SetButtons();
  }
}

// Runs one step of the state machine. PickJoint leaves NORMAL, and the other states return to it
// once their button or key is released.
int32_t TGGPoseConstructor::Logic() {
  if (!Pose) return 0;
  switch (state) {
    case NORMAL:
      PickJoint();
      break;
    case MOVE_JOINT:
      if (Mouse.b1 == 1 && SelectedJoint) {
        SelectedJoint->x = Mouse.xP - SelectedJoint->mouseXshift;
        SelectedJoint->y = Mouse.yP - SelectedJoint->mouseYshift;
        // Dragging moves this joint alone; its children stay where they are on the canvas.
        JointSetDefaultValues(SelectedJoint);
      } else {
        state = NORMAL;
      }
      break;
    case SCALE_JOINT_MARKER:
      if (SelectedJoint && (Mouse.b2 == 1 || (Mouse.b1 == 1 && KeyDownBuffered(kSKey) == 1))) {
        // Measured from the last applied point, which moves only when a step is taken: 3 pixels
        // change nothing, 5 add 5 to the radius and -5 take 5 off.
        const int32_t d = Whole(Mouse.xP) - xMouse;
        if (d != 0 && d % kRadiusStep == 0) {
          xMouse = Whole(Mouse.xP);
          SelectedJoint->r = std::max(MinJointRadius, SelectedJoint->r + d);
        }
      } else {
        state = NORMAL;
        FlushKeysBuffered();
      }
      break;
    case MOVE_ALL_JOINTS:
      if (Mouse.b1 == 1) {
        const int32_t dx = Whole(Mouse.xP) - xMouse, dy = Whole(Mouse.yP) - yMouse;
        // The start point moves on each step, so only new movement is added; whole pixels keep it
        // from drifting away from the pointer.
        xMouse = Whole(Mouse.xP);
        yMouse = Whole(Mouse.yP);
        for (const TJointRef& joint : Pose->Joints) {
          joint->x += dx;
          joint->y += dy;
          JointSetDefaultValues(joint.get());
        }
      } else {
        state = NORMAL;
      }
      break;
    default:
      state = NORMAL;
      break;
  }
  return 0;
}

int32_t TGGPoseConstructor::Draw() {
  if (!Pose) {
    SetDrawColor(255, 255, 255);
    return 0;
  }
  // The dialog's canvas is never flipped, whatever the main view shows.
  const int32_t flippedX = ViewFlippedHorizontally, flippedY = ViewFlippedVertically;
  ViewFlippedHorizontally = ViewFlippedVertically = 0;
  if (showBackground == 1 && Pose->Image) {
    const int32_t w = PECanvas ? PECanvas->ClientWidth() : kCanvasWidth;
    const int32_t h = PECanvas ? PECanvas->ClientHeight() : kCanvasHeight;
    // Centres the picture at its own size: 600 pixels on a canvas of 800 start at 100, and 1000
    // start at -100, so both sides are cut equally.
    MirroredDrawImage(Pose->Image, static_cast<float>((w - Pose->Image->width) / 2),
                      static_cast<float>((h - Pose->Image->height) / 2), 0);
  }
  SetLineWidth(4);
  for (const TJointRef& joint : Pose->Joints)
    joint->DrawInEditor(joint.get() == SelectedJoint ? 1 : 0);
  SetLineWidth(1);
  ViewFlippedHorizontally = flippedX;
  ViewFlippedVertically = flippedY;
  SetDrawColor(255, 255, 255);
  return 0;
}
