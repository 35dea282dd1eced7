#pragma once

// A step through an ordered sequence. There is no value 0.
enum class Direction : int {
    Previous = -1,
    Next = 1,
};
