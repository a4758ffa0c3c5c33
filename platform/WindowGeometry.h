#pragma once

class QMainWindow;
class QSize;

namespace platform {

// A window's place as the application reads and stores it: top and left of
// its outer frame (what move() takes and pos() gives), width and height of
// the area its controls sit on (below its menu bar and toolbar). Setting
// back what was read gives the same place, so a window stored at each close
// and restored at each start does not creep. Each setter leaves the other
// three values as they were.
int windowTop(const QMainWindow &window);
int windowLeft(const QMainWindow &window);
int windowWidth(const QMainWindow &window);
int windowHeight(const QMainWindow &window);

void setWindowTop(QMainWindow &window, int top);
void setWindowLeft(QMainWindow &window, int left);
void setWindowWidth(QMainWindow &window, int width);
void setWindowHeight(QMainWindow &window, int height);

// What the window has around its content: its frame (once a window manager
// has framed it; none before it is first shown), menu bar and toolbars.
QSize windowSurround(const QMainWindow &window);

}
