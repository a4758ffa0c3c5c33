#pragma once

#include <QString>

// The command behind hot button `index` (0 to 9) for the node type in use:
// the AR-Cluster column when gARtype is set, else the DX-Spider one. An empty
// entry is a command too (the node gets a bare line).
QString hotButtonCommand(int index);
