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

private:
    QTemporaryDir m_root;
};
