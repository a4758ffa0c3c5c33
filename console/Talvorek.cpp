#include "console/Talvorek.h"

Talvorek *Talvorek::instance()
{
    return platform::singleInstance<Talvorek>();
}
