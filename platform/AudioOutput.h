#pragma once

namespace platform {

// Whether the default audio output takes a stream now. After the sound server
// has gone, Qt goes on naming the output it knew, so only opening one tells.
bool audioOutputOpens();

}
