/*
 * Picks one hot button's command from the node type's list.
 */
#include "console/HotButtonCommand.h"

#include "core/Globals.h"

QString hotButtonCommand(int index)
{
    return (gARtype ? gARCommand : gDXCommand).value(index);
}
