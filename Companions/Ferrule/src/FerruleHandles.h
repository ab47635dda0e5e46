#pragma once

#include "Disc.h"

#include <memory>

// The handle behind both the information functions and the session table.
struct FerruleDisc
{
    std::shared_ptr<ferrule::Disc> pDisc;
};
