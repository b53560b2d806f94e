// Records Qt tablet events for the tablet calls of platform/tablet.h.
#pragma once

class QTabletEvent;

void RecordTabletEvent(const QTabletEvent* event);
