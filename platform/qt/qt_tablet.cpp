// The last tablet event, as the tablet driver of the tools module reads it.
#include "platform/qt/qt_tablet.h"

#include <QGuiApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QTabletEvent>
#include <algorithm>

#include "platform/tablet.h"

namespace {

// Keeps one snapshot of the latest tablet state for the whole process. RecordTabletEvent writes it
// and the getters hand out its fields without asking Qt, so a caller sees the values of the last
// event recorded, not those of the moment it asks. Leaving proximity clears the buttons and the
// pressure but lets position, tilt and device name stand; TabletReset puts everything back to zero
// or empty. Nothing here locks, so recording and reading belong on one thread.
struct TTabletState {
  int32_t buttons = 0;
  int32_t cursor = 0;
  float pressure = 0;
  float tangentPressure = 0;
  float tiltX = 0;
  float tiltY = 0;
  float rotation = 0;
  float x = 0;
  float y = 0;
  std::string device;
};
TTabletState State;

}  // namespace

void RecordTabletEvent(const QTabletEvent* event) {
  if (event->type() == QEvent::TabletLeaveProximity) {
    State.buttons = 0;
    State.pressure = 0;
    return;
  }
  const QPointingDevice* device = event->pointingDevice();
  switch (event->pointerType()) {
    case QPointingDevice::PointerType::Pen:
      State.cursor = 1;
      break;
    case QPointingDevice::PointerType::Eraser:
      State.cursor = 2;
      break;
    default:
      State.cursor = 0;
      break;
  }
  // Entering proximity updates the cursor kind alone; the other fields wait for the next press,
  // move or release.
  if (event->type() == QEvent::TabletEnterProximity) return;
  // On a release the tip counts as up whatever buttons() still holds. The bits are 1 for the tip,
  // 2 for middle and 4 for right, so tip and right together give 5.
  bool tipDown = event->type() != QEvent::TabletRelease && (event->buttons() & Qt::LeftButton);
  State.buttons = tipDown ? 1 : 0;
  if (event->buttons() & Qt::MiddleButton) State.buttons |= 2;
  if (event->buttons() & Qt::RightButton) State.buttons |= 4;
  // An event without a device is taken to carry pressure. A device that lacks the capability gets
  // full pressure while the tip is down and none otherwise.
  bool hasPressure = !device || device->capabilities().testFlag(QInputDevice::Capability::Pressure);
  float pressure = static_cast<float>(event->pressure());
  if (!hasPressure) pressure = tipDown ? 1.0f : 0.0f;
  State.pressure = std::clamp(pressure, 0.0f, 1.0f);
  State.tangentPressure = std::clamp(static_cast<float>(event->tangentialPressure()), -1.0f, 1.0f);
  State.tiltX = static_cast<float>(event->xTilt());
  State.tiltY = static_cast<float>(event->yTilt());
  State.rotation = static_cast<float>(event->rotation());
  State.x = static_cast<float>(event->globalPosition().x());
  State.y = static_cast<float>(event->globalPosition().y());
  if (device) State.device = device->name().toStdString();
}

int32_t TabletOpen(int32_t) {
  if (!qApp) return 0;
  // The platforms through which Qt delivers tablet events.
  QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform == QLatin1String("wayland") ||
                 platform == QLatin1String("windows") || platform == QLatin1String("cocoa")
             ? 1
             : 0;
}

int32_t TabletClose() {
  return 1;
}
int32_t TabletButtons() {
  return State.buttons;
}
int32_t TabletCursor() {
  return State.cursor;
}
float TabletNormalPressure() {
  return State.pressure;
}
float TabletTangentPressure() {
  return State.tangentPressure;
}
float TabletTiltX() {
  return State.tiltX;
}
float TabletTiltY() {
  return State.tiltY;
}
float TabletRotation() {
  return State.rotation;
}
float TabletX() {
  return State.x;
}
float TabletY() {
  return State.y;
}

std::string TabletInfo() {
  std::string info = "Qt tablet input";
  if (!State.device.empty()) info += ", last device: " + State.device;
  return info;
}

void TabletReset() {
  State = TTabletState();
}
