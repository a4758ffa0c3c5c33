#pragma once

#include <QIcon>
#include <QString>

class QAction;

namespace platform {

// Pictures for the system icons that toolbar items name by a creator code
// and a type code. This platform has no such catalogue, so the few the
// application uses are drawn here, all of creator "macs":
// "cnct" connect to, "gnet" generic network, "tcus" toolbar customise,
// "grid" grid. Any other code gives a null icon.
QIcon systemIcon(const QString &creator, const QString &type);

// Gives the item that system icon and notes its codes as "creator/type" in
// the item's property "systemIcon", where code can see which one it shows.
void setSystemIcon(QAction *item, const QString &creator, const QString &type);

}
