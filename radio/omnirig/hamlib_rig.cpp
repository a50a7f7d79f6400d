#include "radio/omnirig/hamlib_rig.h"

#include "radio/omnirig/rig_bits.h"

#include <hamlib/rig.h>

#include <cmath>
#include <csignal>
#include <mutex>

namespace {
// Creating and freeing rigs touches Hamlib's shared lists.
std::mutex g_hamlib;

QString reason(int code)
{
    return QString::fromLatin1(rigerror2(code)).trimmed();
}

void quietHamlib()
{
    static std::once_flag once;
    std::call_once(once, [] {
        rig_set_debug(RIG_DEBUG_NONE);
        // A rig server that went away must not end the program when Hamlib writes to it.
        std::signal(SIGPIPE, SIG_IGN);
    });
}

QString setConf(RIG *rig, const char *name, const QString &value)
{
    const token_t token = rig_token_lookup(rig, name);
    const int e = token == RIG_CONF_END ? -RIG_EINVAL : rig_set_conf(rig, token, value.toLocal8Bit().constData());
    if (e != RIG_OK)
        return QStringLiteral("%1 \"%2\" no admitido").arg(QString::fromLatin1(name), value);
    return QString();
}
} // namespace

HamlibRig::~HamlibRig()
{
    close();
}

QString HamlibRig::open(const RigTarget &target)
{
    quietHamlib();
    close();
    RIG *rig = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_hamlib);
        rig = rig_init(target.model);
    }
    if (!rig)
        return QStringLiteral("modelo %1 desconocido").arg(target.model);
    QString error;
    if (!target.port.isEmpty())
        error = setConf(rig, "rig_pathname", target.port);
    if (error.isEmpty() && !target.speed.isEmpty())
        error = setConf(rig, "serial_speed", target.speed);
    // Keying is by CAT; a model that names no way of its own gets the rig's command.
    if (error.isEmpty() && rig->caps->ptt_type == RIG_PTT_NONE)
        rig->state.pttport.type.ptt = RIG_PTT_RIG;
    if (error.isEmpty()) {
        const int e = rig_open(rig);
        if (e != RIG_OK)
            error = target.port.isEmpty() ? reason(e) : reason(e) + QStringLiteral(" en ") + target.port;
    }
    if (!error.isEmpty()) {
        std::lock_guard<std::mutex> lock(g_hamlib);
        rig_cleanup(rig);
        return error;
    }
    // Hamlib would answer reads from its own cache for half a second.
    rig_set_cache_timeout_ms(rig, HAMLIB_CACHE_ALL, 0);
    m_rig = rig;
    m_keyed = false;
    return QString();
}

void HamlibRig::close()
{
    if (!m_rig)
        return;
    if (m_keyed)
        rig_set_ptt(m_rig, RIG_VFO_CURR, RIG_PTT_OFF);
    rig_close(m_rig);
    {
        std::lock_guard<std::mutex> lock(g_hamlib);
        rig_cleanup(m_rig);
    }
    m_rig = nullptr;
    m_keyed = false;
}

QString HamlibRig::notOpen() const
{
    return QStringLiteral("transceptor no conectado");
}

QString HamlibRig::frequency(qint64 &hz)
{
    if (!m_rig)
        return notOpen();
    freq_t f = 0;
    const int e = rig_get_freq(m_rig, RIG_VFO_CURR, &f);
    if (e != RIG_OK)
        return reason(e);
    hz = std::llround(f);
    return QString();
}

QString HamlibRig::mode(int &bit)
{
    if (!m_rig)
        return notOpen();
    rmode_t m = RIG_MODE_NONE;
    pbwidth_t width = 0;
    const int e = rig_get_mode(m_rig, RIG_VFO_CURR, &m, &width);
    if (e != RIG_OK)
        return reason(e);
    bit = bitDeModoHamlib(m);
    return QString();
}

QString HamlibRig::setMode(int bit)
{
    if (!m_rig)
        return notOpen();
    const rmode_t m = modoHamlibDeBit(bit);
    if (m == RIG_MODE_NONE)
        return QStringLiteral("modo no admitido");
    const int e = rig_set_mode(m_rig, RIG_VFO_CURR, m, RIG_PASSBAND_NORMAL);
    return e == RIG_OK ? QString() : reason(e);
}

QString HamlibRig::transmit(int &state)
{
    if (!m_rig)
        return notOpen();
    ptt_t ptt = RIG_PTT_OFF;
    const int e = rig_get_ptt(m_rig, RIG_VFO_CURR, &ptt);
    if (e != RIG_OK)
        return reason(e);
    state = ptt == RIG_PTT_OFF ? RigBit::Rx : RigBit::Tx;
    return QString();
}

QString HamlibRig::setTransmit(int state)
{
    if (!m_rig)
        return notOpen();
    if (state != RigBit::Rx && state != RigBit::Tx)
        return QStringLiteral("estado de transmisión no admitido");
    const bool on = state == RigBit::Tx;
    // Counted as keyed from the attempt on: a close then returns it to receive.
    if (on)
        m_keyed = true;
    const int e = rig_set_ptt(m_rig, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF);
    if (e != RIG_OK)
        return reason(e);
    if (!on)
        m_keyed = false;
    return QString();
}

QString HamlibRig::setSimplex(qint64 hz)
{
    if (!m_rig)
        return notOpen();
    int e = rig_set_freq(m_rig, RIG_VFO_CURR, freq_t(hz));
    if (e != RIG_OK)
        return reason(e);
    if (m_rig->caps->set_split_vfo) {
        e = rig_set_split_vfo(m_rig, RIG_VFO_CURR, RIG_SPLIT_OFF, RIG_VFO_CURR);
        if (e != RIG_OK && e != -RIG_ENAVAIL && e != -RIG_ENIMPL)
            return reason(e);
    }
    return QString();
}
