/*
 * Reads back, for tests, the captions and help tags of the console's kHotButtonCount hot buttons,
 * and compares a toolbar item's icon with an expected picture, pixel for pixel.
 */
#include "support/ConsoleProbe.h"

#include "console/Talvorek.h"
#include "core/Globals.h"

#include <QAction>

QStringList hotButtonCaptions(const Talvorek &console)
{
    QStringList texts;
    for (int i = 0; i < kHotButtonCount; ++i)
        texts << console.HotButton[i]->caption();
    return texts;
}

QStringList hotButtonHelpTags(const Talvorek &console)
{
    QStringList texts;
    for (int i = 0; i < kHotButtonCount; ++i)
        texts << console.HotButton[i]->helpTag();
    return texts;
}

// Both images are converted to ARGB32 so that only their pixels are compared. A null picture never
// matches.
bool showsPicture(const QAction *item, const QPixmap &picture)
{
    const QImage shownImage = item->icon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    return !picture.isNull() && shownImage == picture.toImage().convertToFormat(QImage::Format_ARGB32);
}
