#pragma once

#include "core/qso/qso_outlets.h"

// The report of a logged contact, as "Añadir QSO" hands it over: the two
// blocks built and given to the library. False when the library refuses it.
bool reportaContacto(const PskRemoto &remoto, const PskLocal &local, int flags);
