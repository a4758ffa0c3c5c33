#include "platform/StaticText.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace platform {

namespace {

// Qt names a label that shows no text after the title of the group box it
// stands in, which a screen reader then says as if it were a control of its
// own. A label says what it shows, and nothing while it shows nothing.
class StaticTextAccessible : public QAccessibleWidget
{
public:
    explicit StaticTextAccessible(StaticText *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *staticTextAccessible(const QString &, QObject *object)
{
    auto *label = qobject_cast<StaticText *>(object);
    return label ? new StaticTextAccessible(label) : nullptr;
}

}

StaticText::StaticText(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    static const bool accessibleAsShown = (QAccessible::installFactory(staticTextAccessible), true);
    Q_UNUSED(accessibleAsShown);
    setTextFormat(Qt::PlainText);
    setText(text);
}

void StaticText::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(at.x(), at.y());
    event->accept();
}

void StaticText::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseUp(at.x(), at.y());
    event->accept();
}

void nameAfter(QWidget *control, const StaticText *label)
{
    control->setAccessibleName(label->text());
}

StaticText *label(QWidget *parent, const char *text, Qt::Alignment alignment)
{
    auto *staticText = new StaticText(QString::fromUtf8(text), parent);
    staticText->setAlignment(alignment | Qt::AlignVCenter);
    return staticText;
}

}
