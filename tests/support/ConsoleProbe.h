#pragma once

#include <QStringList>

class QAction;
class QPixmap;
class Talvorek;

// What the console shows, read back for tests.
QStringList hotButtonCaptions(const Talvorek &console);
QStringList hotButtonHelpTags(const Talvorek &console);
// True when the toolbar item shows exactly this picture.
bool showsPicture(const QAction *item, const QPixmap &picture);
