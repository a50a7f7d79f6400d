#include "exchange/lan/lan_ports.h"

#include "exchange/ports/port_access.h"

quint16 lanMessagePort()
{
    return portFromEnvironment("KJZ_PORT_LAN", 52008);
}

quint16 lanFilePort()
{
    return portFromEnvironment("KJZ_PORT_LAN_FTP", 31021);
}
