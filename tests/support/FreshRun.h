#pragma once

#include "support/RecordingDesktop.h"
#include "support/TestFolders.h"

// One run of the application from a clean slate, for a test function: its own
// temporary folders with our resources, a recording desktop, and the shared
// settings, the preference store, the resource caches and the quit state as at
// the start of the process. Ending it quits and deletes every window.
class FreshRun
{
public:
    FreshRun();
    ~FreshRun();

    // What the application's open handler does before any window opens:
    // sets the line endings, and names and loads the store.
    static void openStore();

    TestFolders folders;
    RecordingDesktop desktop;
};
