#pragma once

#include <QObject>
#include <QString>

// The application object: the application-wide work that belongs to no window.
class AppClass : public QObject
{
    Q_OBJECT
public:
    // Runs once, before the default window opens.
    void Event_Open();
    void Event_EnableMenuItems();
    bool _About_Action();
    bool _HelpCheckforupdates_Action();
    void ReadClusterList();

    QString ShortVersion() const;
    int MajorVersion() const;
    int MinorVersion() const;
    int BugVersion() const;
};

// The one application object; valid from start-up to the end of the run.
AppClass *App();
