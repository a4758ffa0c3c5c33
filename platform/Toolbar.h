#pragma once

#include <QToolBar>

class QAction;

namespace platform {

// A window's toolbar: items with a caption under a picture, in the order they
// are added, and the standard items that arrange them. It stays where the
// window puts it: it cannot be moved, floated or hidden by the user.
//
// An item is a QAction: its text is the caption, its tooltip the help tag,
// its icon the picture, and triggered() its action.
class Toolbar : public QToolBar
{
    Q_OBJECT
public:
    enum StandardItem {
        Separator = 1,     // a line between groups of items
        FlexibleSpace = 3, // takes the free width, pushing later items to the far end
    };

    explicit Toolbar(QWidget *parent = nullptr);

    QAction *addItem(const QString &name, const QString &caption, const QString &helpTag);
    void addStandardItem(StandardItem type);
};

}
