#pragma once

#include <QString>

class QWidget;

namespace platform {

// Sets the widget's tooltip so that it shows the text as it stands, even
// when the text looks like markup.
void setHelpTag(QWidget *widget, const QString &text);

}
