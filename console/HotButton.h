#pragma once

#include "platform/BevelButton.h"

// One of the console's ten command buttons. It carries its index in the row,
// by which the one handler of the row knows which command to send.
class HotButton : public platform::BevelButton
{
    Q_OBJECT
public:
    HotButton(int index, QWidget *parent);

    const int Index;
};
