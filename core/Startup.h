#pragma once

// The start-up sequence: the application object, the menu bar and its
// handlers, the application's open handler, and last the about box as the
// default window. Returns with the event loop not yet running.
void startApplication();

// What is released once the event loop has ended.
void finishApplication();
