#pragma once

namespace platform {

// The platform's quit: closes the open windows, any of which may refuse, and
// ends the event loop when all have closed. Returns false when one refused.
bool quitApplication();

bool isQuitting();

// Forgets a finished quit; for tests that run the application more than once.
void forgetQuit();

}
