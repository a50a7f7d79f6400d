#include "radio/pskreporter/contact_report.h"

#include "radio/pskreporter/psk_reporter.h"
#include "radio/pskreporter/report_blocks.h"

bool reportaContacto(const PskRemoto &remoto, const PskLocal &local, int flags)
{
    return ReporterSeenCallsign(InfoRemotaPSKReporter(remoto.call, remoto.mode, remoto.freq, remoto.gridsquare),
                                InfoLocalPSKReporter(local.station_callsign, local.my_gridsquare, local.programid,
                                                     local.programversion, local.my_antenna),
                                flags);
}
