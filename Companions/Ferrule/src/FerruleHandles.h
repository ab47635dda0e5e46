#pragma once

#include "Disc.h"

#include <memory>

// The handle behind both the information functions and the session table.
struct FerruleDisc
{
    std::unique_ptr<ferrule::Disc> pDisc;
};
