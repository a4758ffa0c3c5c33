// The console's commands and spot entry: the command line, the hot buttons,
// the spot form and its posting, and the web map.
#include "console/Talvorek.h"

void Talvorek::Frequency_TextChange() {}
void Talvorek::Frequency_GotFocus() {}
void Talvorek::Comment_GotFocus() {}
void Talvorek::SendBtn_Action() {}
void Talvorek::HotButton_Action(int) {}
void Talvorek::SpotBtn_Action() {}
void Talvorek::BevelButton1_Action() {}
