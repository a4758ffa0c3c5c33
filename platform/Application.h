#pragma once

namespace platform {

// The platform's quit: asks every open window whether it may close, any of
// which may refuse; only when all agree closes them and ends the event loop.
// Returns false when one refused.
bool quitApplication();

bool isQuitting();

// Forgets a finished quit; for tests that run the application more than once.
void forgetQuit();

}
