// Qt's accessibility for the platform's controls: the board's table, cells and notification, and
// the status bar's panels, as QAccessibleInterfaces that AT-SPI reads.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace QtBackend {

// Installs the interfaces' factory and the bridge of the accessible board. After the
// QApplication exists: Qt reads its factories only from then on.
void StartAccessibility();

// Whether Object is a status bar's widget, and a new interface for it (null for any other).
bool IsStatusBar(const QObject* Object);
QAccessibleInterface* StatusBarInterface(QObject* Object);

} // namespace QtBackend
