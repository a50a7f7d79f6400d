#pragma once
#include <functional>

// Where the rig panel reaches windows built elsewhere; an empty outlet means
// that window is not there.
struct RigOutlets
{
    // The CQ scanner's HITS memo: normal colours back and emptied, when the
    // digital-mode window and its memo exist.
    std::function<void()> limpiaHits;
};

RigOutlets &rigOutlets();
