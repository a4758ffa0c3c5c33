#pragma once

#include <QDir>
#include <QTemporaryDir>

// Temporary preferences, application and resources folders for one test; the
// platform looks there while this object lives.
class TestFolders
{
public:
    TestFolders();
    ~TestFolders();

    QDir preferences() const;
    QDir application() const;
    QDir resources() const;

    // Copies the project's own resource files into the resources folder.
    void installProjectResources() const;

    // The project's own resource files, in the source tree this build came
    // from; ends the test run when that folder is gone.
    static QDir projectResources();

private:
    QTemporaryDir m_root;
};
