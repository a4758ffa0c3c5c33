#include "platform/Desktop.h"

#include "platform/Sound.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace platform {

namespace {

class QtDesktop final : public Desktop
{
public:
    void showMessage(const QString &text) override
    {
        QMessageBox box;
        box.setText(text);
        box.exec();
    }
    void beep() override { QApplication::beep(); }
    void play(const Sound &sound) override { sound.playOnSpeakers(); }
    void openUrl(const QUrl &url) override { QDesktopServices::openUrl(url); }
    int screenCount() const override { return int(QGuiApplication::screens().size()); }
    QSize firstScreenAvailableSize() const override
    {
        const auto screens = QGuiApplication::screens();
        return screens.isEmpty() ? QSize() : screens.first()->availableSize();
    }
};

Desktop *installed = nullptr;

}

Desktop &desktop()
{
    static QtDesktop qtDesktop;
    return installed ? *installed : qtDesktop;
}

void setDesktop(Desktop *replacement)
{
    installed = replacement;
}

}
