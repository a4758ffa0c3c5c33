/*
 * Builds a toolbar fixed in place, with captions under 32-pixel icons, to which callers add named
 * actions, separators and expanding blanks.
 */
#include "platform/Toolbar.h"

#include <QAction>

namespace platform {

namespace {
constexpr int kPictureSide = 32;
}

Toolbar::Toolbar(QWidget *parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Disabling the toggle action keeps it from hiding the bar.
    toggleViewAction()->setEnabled(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kPictureSide, kPictureSide));
}

QAction *Toolbar::addItem(const QString &name, const QString &caption, const QString &helpTag)
{
    QAction *item = addAction(caption);
    item->setObjectName(name);
    item->setToolTip(helpTag);
    return item;
}

void Toolbar::addStandardItem(StandardItem type)
{
    switch (type) {
    case Separator:
        addSeparator();
        break;
    case FlexibleSpace: {
        // The blank widget expands to take the free width of the bar.
        auto *space = new QWidget(this);
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        addWidget(space);
        break;
    }
    }
}

}
