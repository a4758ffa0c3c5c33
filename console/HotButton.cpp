/*
 * Builds a hot button that keeps its row index as Index.
 */
#include "console/HotButton.h"

HotButton::HotButton(int index, QWidget *parent)
    : platform::BevelButton(parent), Index(index)
{
}
