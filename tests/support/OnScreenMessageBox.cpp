/*
 * Polls every 10 ms until a modal QMessageBox is visible, hands it to the reader, then rejects it;
 * the timer is deleted after its first find.
 */
#include "support/OnScreenMessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

void readNextMessageBox(const std::function<void(QMessageBox *)> &read)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, read] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->deleteLater();
        read(box);
        box->reject();
    });
    poll->start(10);
}

QLabel *messageBoxLabel(QMessageBox *box, const char *name)
{
    return box->findChild<QLabel *>(QLatin1String(name));
}
