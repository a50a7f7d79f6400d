#pragma once
#include <QtGlobal>

// A port no one listens on right now (UDP and TCP) on 127.0.0.1 that stays this
// process's to hand to the program: tests run side by side, and a port merely
// free at the check can be taken before the program listens on it.
quint16 freePort();
