#pragma once

#include <QPixmap>
#include <QWidget>

namespace platform {

// An area that shows a backdrop picture at its top-left corner, erasing its
// background before each drawing.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    void setBackdrop(const QPixmap &picture);
    const QPixmap &backdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_backdrop;
};

}
