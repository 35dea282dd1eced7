#pragma once

#include "Platform/UI/Affine.h"

namespace Platform {

// The screen maps elements with the toolkit's own transform, so that it draws where picking looks.
using UI::Affine;
using UI::Intersection;
using UI::IsEmpty;

} // namespace Platform
